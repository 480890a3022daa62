package com.quillmoor.engine;

/** Hands the device identifiers to the game from a thread of its own, as the phone does. */
public final class DeviceIdentity {
    /** Starts a thread that sends the advertising id, the user agent and the model, in order. */
    public static void sendLater(String idfa, String ua, String device) {
        Runnable send = () -> {
            GamePlayer.sendMessage("Nativebridge", "initIDFA", idfa);
            GamePlayer.sendMessage("Nativebridge", "initUA", ua);
            GamePlayer.sendMessage("Nativebridge", "initDevice", device);
        };
        new Thread(send, "device-identity").start();
    }

    private DeviceIdentity() {}
}
