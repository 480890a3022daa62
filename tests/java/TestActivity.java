package com.quillmoor.engine;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * Plays the phone activity's part for the JNI tests: every call the game makes is recorded as
 * "name(arg,arg)" so the tests can read back exactly what arrived.
 */
public class TestActivity {
    private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    private static volatile WeakReference<String> held = new WeakReference<>(null);

    /** Static fields of several kinds for the field lookups. */
    public static String greeting = "\u4f60\u597d";
    public static Object nothing = null;
    public int notStatic = 7;

    /** Every call recorded so far, oldest first; the record starts over. */
    public static String[] takeCalls() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            return out;
        }
    }

    /** How many live Java threads carry `name` (attached native threads included). */
    public static int threadsNamed(String name) {
        int count = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) count++;
        }
        return count;
    }

    /** Runs a full collection: whatever only weak references reach is gone afterwards. */
    public static void collect() { System.gc(); }

    /** Runs a full collection and says whether the text last given to holdWeakly is gone. */
    public static boolean heldTextCollected() {
        System.gc();
        return held.get() == null;
    }

    private static void record(String call) { calls.add(call); }

    public void Initzemusdk() { record("Initzemusdk()"); }

    public void showBannerAd(boolean show) { record("showBannerAd(" + show + ")"); }

    public void showRectAd(boolean show) { record("showRectAd(" + show + ")"); }

    public void showInterstitialAd() { record("showInterstitialAd()"); }

    /** Answers later from a thread of its own, the way an ad network calls back. */
    public void showRewardedVideoAd() {
        record("showRewardedVideoAd()");
        new Thread(TestActivity::rewardGranted, "rewarded-ad").start();
    }

    private static void rewardGranted() {
        GamePlayer.sendMessage("Nativebridge", "Callback_RewardAd", "true");
    }

    public void vibrateShort() { record("vibrateShort()"); }

    public void showTips(String text) { record("showTips(" + text + ")"); }

    public void ShowRateApp() { record("ShowRateApp()"); }

    public void TJ_Event(String name, int value) { record("TJ_Event(" + name + "," + value + ")"); }

    public void postMessage(String key, String value) {
        record("postMessage(" + key + "," + value + ")");
    }

    public void GameExit() { record("GameExit()"); }

    /** Keeps only a weak hold on `text`: it lives on only while someone else holds it. */
    public void holdWeakly(String text) {
        held = new WeakReference<>(text);
        record("holdWeakly(" + text + ")");
    }

    public void boom() { throw new RuntimeException("boom"); }

    /** Sends `text` straight back through the native side, on the calling thread. */
    public void echo(String text) { GamePlayer.sendMessage("Nativebridge", "Echo", text); }

    public static void ping(int n) { record("ping(" + n + ")"); }
}
