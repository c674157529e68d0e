package com.quorvanel.ads;

/** Flurry's reports of its banner, full-screen ad and rewarded video. Called from the services' thread. */
public final class QVNFlurryAdsJava {
    private QVNFlurryAdsJava() {}

    public static native void nativeCallbackStatus(int status);
    /** In pixels. */
    public static native void nativeCallbackHeight(float height);
    public static native void nativeCallbackVideoStatus(int status);
    public static native void nativeIsRewardReady(int status);
    public static native void nativeCallbackAmount(int amount);
}
