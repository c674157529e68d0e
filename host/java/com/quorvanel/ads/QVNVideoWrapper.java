package com.quorvanel.ads;

import com.quorvanel.HostStandIn;

/**
 * Rewarded videos of both networks. A load is answered as ready or failed; a shown video, when the stand-in
 * answers "ok", pays at once: AdColony with windleharbor.fake.reward coins (10 unless told), Flurry without an
 * amount of its own.
 */
public final class QVNVideoWrapper {
    private static final String NAME = "QVNVideoWrapper";
    private static final QVNVideoWrapper instance = new QVNVideoWrapper();
    private static final int DEFAULT_REWARD = 10;

    // The network whose video was loaded last is the one that shows.
    private volatile String provider = "AdColony";

    private QVNVideoWrapper() {}

    public static QVNVideoWrapper shareInstanceToJni() {
        HostStandIn.logCall(NAME, "shareInstanceToJni");
        return instance;
    }

    public void handInitKeysAdColony(String appId, String zoneId, String extra) {
        HostStandIn.logCall(NAME, "handInitKeysAdColony", appId, zoneId, extra);
    }

    public void handInitKeysFlurry(String appId, String extra1, String extra2) {
        HostStandIn.logCall(NAME, "handInitKeysFlurry", appId, extra1, extra2);
    }

    public void handStartLoad(boolean test, String name) {
        HostStandIn.logCall(NAME, "handStartLoad", test, name);
        provider = name;
        HostStandIn.Mode mode = HostStandIn.mode("ads");
        if (mode == HostStandIn.Mode.SILENT) return;
        boolean flurry = "Flurry".equals(name);
        int status = mode == HostStandIn.Mode.OK ? QVNBannerWrapper.LOADED : QVNBannerWrapper.FAILED;
        HostStandIn.answer(() -> {
            if (flurry) {
                QVNFlurryAdsJava.nativeIsRewardReady(status);
            } else {
                QVNAdColonyJava.nativeIsVideoReady(status);
            }
        });
    }

    public void handDisplayVideo(boolean flag) {
        HostStandIn.logCall(NAME, "handDisplayVideo", flag);
        if (HostStandIn.mode("ads") != HostStandIn.Mode.OK) return;
        boolean flurry = "Flurry".equals(provider);
        int amount = Integer.getInteger("windleharbor.fake.reward", DEFAULT_REWARD);
        HostStandIn.answer(() -> {
            if (flurry) {
                QVNFlurryAdsJava.nativeCallbackAmount(0);
            } else {
                QVNAdColonyJava.nativeSendAmountReward(amount);
            }
        });
    }

    public void handRemoveAdVideo() {
        HostStandIn.logCall(NAME, "handRemoveAdVideo");
    }
}
