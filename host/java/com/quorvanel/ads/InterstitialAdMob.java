package com.quorvanel.ads;

/** AdMob's full-screen reports. Called from the services' thread. */
public final class InterstitialAdMob {
    private InterstitialAdMob() {}

    public static native void nativeUpdateStatus(int status);
}
