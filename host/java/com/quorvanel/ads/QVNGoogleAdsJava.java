package com.quorvanel.ads;

/** AdMob's banner reports. Called from the services' thread. */
public final class QVNGoogleAdsJava {
    private QVNGoogleAdsJava() {}

    public static native void nativeCallbackStatus(int status);
    /** In pixels. */
    public static native void nativeCallbackHeight(float height);
}
