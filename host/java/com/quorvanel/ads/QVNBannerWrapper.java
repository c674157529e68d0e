package com.quorvanel.ads;

import com.quorvanel.HostStandIn;

/**
 * Banners of both networks. None can be reached from the desktop, so a load is answered from the services'
 * thread as loaded (status 3, with a banner height) or failed (4), or not at all (windleharbor.fake.ads).
 */
public final class QVNBannerWrapper {
    static final int LOADED = 3, FAILED = 4;
    private static final String NAME = "QVNBannerWrapper";
    private static final QVNBannerWrapper instance = new QVNBannerWrapper();
    /** In pixels, as a phone's banner of 50 points at twice the density. */
    static final float BANNER_HEIGHT = 100;

    private volatile boolean visible;

    private QVNBannerWrapper() {}

    public static QVNBannerWrapper shareInstanceToJni() {
        HostStandIn.logCall(NAME, "shareInstanceToJni");
        return instance;
    }

    public void handInitAdMob(String appId, String extra1, String extra2) {
        HostStandIn.logCall(NAME, "handInitAdMob", appId, extra1, extra2);
    }

    public void handInitFlurry(String appId, String extra1, String extra2) {
        HostStandIn.logCall(NAME, "handInitFlurry", appId, extra1, extra2);
    }

    public void handStartLoad(boolean test, String provider) {
        HostStandIn.logCall(NAME, "handStartLoad", test, provider);
        HostStandIn.Mode mode = HostStandIn.mode("ads");
        if (mode == HostStandIn.Mode.SILENT) return;
        boolean flurry = "Flurry".equals(provider);
        HostStandIn.answer(() -> {
            int status = mode == HostStandIn.Mode.OK ? LOADED : FAILED;
            if (flurry) {
                QVNFlurryAdsJava.nativeCallbackStatus(status);
                if (status == LOADED) QVNFlurryAdsJava.nativeCallbackHeight(BANNER_HEIGHT);
            } else {
                QVNGoogleAdsJava.nativeCallbackStatus(status);
                if (status == LOADED) QVNGoogleAdsJava.nativeCallbackHeight(BANNER_HEIGHT);
            }
        });
    }

    public void handSetVisibility(boolean shown) {
        HostStandIn.logCall(NAME, "handSetVisibility", shown);
        visible = shown;
    }

    public void handRemoveAd() {
        HostStandIn.logCall(NAME, "handRemoveAd");
        visible = false;
    }

    public boolean visible() {
        return visible;
    }
}
