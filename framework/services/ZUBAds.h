#pragma once
// What the screens call for ads: the banner's height, a rewarded video on demand, and the chance of an ad after a
// lost game or between levels, drawn against rates from the settings. The ads dispatcher does the showing.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
}

class ZUBAds : public engine::Object {
public:
    static ZUBAds* sharedZUBAds();
    bool init();
    ~ZUBAds() override;

    float bannerheight() const;
    // True when a rewarded video was ready and was asked to show.
    bool displayAdsRewards(bool flag);
    // The draws: each asks for its ad when the rate from the settings reaches a random figure in [0, 1).
    bool displayAdsRewardsOnGamePlay();
    bool ShowFullScreenAdsOnGamePlay();
    // The reward draw, then the full-screen draw when that brought nothing; false when the app is free of ads.
    bool displayInterstitialAdsOnGamePlay();
    // No full-screen ad is shown on this platform; the setting is still read, as screens expect.
    bool showFullScreen();

    bool isAdsActive() const;
    int getFlurryRewardedCoinAmount() const;

    // Kept for the screens that call them; they have nothing to do here.
    void putAdsOnTop() {}
    void displayAdsOffers(const std::string&) {}
    void setAdProgressStatus(int) {}
    void setAdProgressStatusInterstitial(int) {}
    void initAdMobFullScreen(const std::string&, bool) {}
    int getTapjoyCurrentCurrency() const { return 0; }
    int getAdProgressStatus() const { return 3; }
    int getTypeInterstitial() const { return 0; }
    int getAdProgressStatusInterstitial() const { return 1; }

    // The older reload cycle between two networks. Nothing starts it; it reads its settings and steps its index on
    // timers, without calling the host.
    void initAds();

    // The draw's figure: (lrand48() mod 1000) / 1000.
    static float drawFigure();

private:
    ZUBAds() = default;
    static bool draw(const char* rateKey);
    void stepNetwork();

    engine::Size windowSize_;
    bool active_ = false;
    engine::Ref<engine::Node> timers_;

    struct ReloadCycle {
        bool rewardsEnabled = false, testing = false, offersEnabled = false;
        std::string flurryAppId, flurryRewardsSpace, adColonyAppId, adColonyZoneId;
        float interstitialRetryInterval = 1, interstitialPendingMaxTimeout = 30;
        int interstitialRetries = 1;
        float retryInterval = 1, pendingMaxTimeout = 30;
        int retries = 1;
        int networks[2] = {0, 0};
        int index = 0;
    } cycle_;
};
