package com.quorvanel.ads;

/** AdColony's rewarded-video reports. Called from the services' thread. */
public final class QVNAdColonyJava {
    private QVNAdColonyJava() {}

    public static native void nativeIsVideoReady(int status);
    public static native void nativeSendAmountReward(int amount);
}
