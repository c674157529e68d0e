package com.quorvanel.ads;

import com.quorvanel.HostStandIn;

/** Full-screen ads of both networks: a load is answered as loaded or failed; showing one is only logged. */
public final class QVNFullScreenAdWrapper {
    private static final String NAME = "QVNFullScreenAdWrapper";
    private static final QVNFullScreenAdWrapper instance = new QVNFullScreenAdWrapper();

    private QVNFullScreenAdWrapper() {}

    public static QVNFullScreenAdWrapper shareInstanceToJni() {
        HostStandIn.logCall(NAME, "shareInstanceToJni");
        return instance;
    }

    public void handInitKeysAdMob(String appId, String extra1, String extra2) {
        HostStandIn.logCall(NAME, "handInitKeysAdMob", appId, extra1, extra2);
    }

    public void handInitKeysFlurry(String appId, String extra1, String extra2) {
        HostStandIn.logCall(NAME, "handInitKeysFlurry", appId, extra1, extra2);
    }

    public void handStartLoad(boolean test, String provider) {
        HostStandIn.logCall(NAME, "handStartLoad", test, provider);
        HostStandIn.Mode mode = HostStandIn.mode("ads");
        if (mode == HostStandIn.Mode.SILENT) return;
        boolean flurry = "Flurry".equals(provider);
        int status = mode == HostStandIn.Mode.OK ? QVNBannerWrapper.LOADED : QVNBannerWrapper.FAILED;
        HostStandIn.answer(() -> {
            if (flurry) {
                QVNFlurryAdsJava.nativeCallbackVideoStatus(status);
            } else {
                InterstitialAdMob.nativeUpdateStatus(status);
            }
        });
    }

    public void handShowFullAd() {
        HostStandIn.logCall(NAME, "handShowFullAd");
    }

    public void handRemoveAdVideo() {
        HostStandIn.logCall(NAME, "handRemoveAdVideo");
    }
}
