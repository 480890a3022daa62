package com.quillmoor.engine;

/** Where the running activity lives, and the way back from Java into the game. */
public final class GamePlayer {
    /** The running activity; the game reads it through the bridge. */
    public static TestActivity currentActivity;

    /** Queues a message for a game object; the game delivers it on its main thread. */
    public static native void sendMessage(String object, String operation, String text);

    private GamePlayer() {}
}
