#pragma once
// Decides which ad network serves each kind of ad. Per kind (banner, rewarded video, full-screen ad) it keeps a
// queue of networks ordered by their priority in the settings, asks the front one to load, checks its answer on
// a timer, drops a network that fails or stays pending too long (to the back of the queue while it has attempts
// left), and keeps the first one that loads as the kind's current one.
//
// Render thread only: the host's reports reach it through the render thread's queue.
#include <deque>
#include <functional>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "platform/android/QVNIBanner.h"
#include "platform/android/QVNIVideo.h"

class QVNAdsDispatcher {
public:
    // The networks that exist, each null when its host wrapper is missing; candidates in queue order per kind.
    struct Providers {
        QVNIBanner* adMobBanner = nullptr;
        QVNIBanner* flurryBanner = nullptr;
        QVNIReward* adColony = nullptr;
        QVNIReward* flurryReward = nullptr;
        QVNIFullScreen* flurryFullScreen = nullptr;
        QVNIFullScreen* adMobFullScreen = nullptr;
    };
    using ProviderSource = std::function<Providers()>;

    // Made on first use with the settings of that moment, and kept for the run.
    static QVNAdsDispatcher* getInstance();
    // The host's networks unless replaced (tests bring their own).
    static void setProviderSource(ProviderSource source);
    static Providers providers();

    void initAds(engine::Size visibleSize, bool test);
    // In design points.
    float getHeightBanner() const;
    // Shows the current rewarded video when it is ready; answers whether it was.
    bool showAdsForReward(bool flag);
    // After a host report of a loaded (true) or failed video: the queue's front becomes current.
    void updateRewardStatus(bool flag);
    void updateFullAdStatus(bool flag);
    bool isRemovedAds() const { return adsRemoved_; }
    void removeBanner();
    void removeFullScreen();

    void setVisibleBanner(bool visible);
    bool isBannerSuccessful() const { return currentBanner_ != nullptr; }
    bool isRewardReady() const { return rewardReady_; }
    bool isFullAdReady() const { return fullReady_; }
    bool showFullScreenAd();
    void resumeAdsDispatcher();

    float scale() const { return scale_; }
    const std::deque<QVNIBanner*>& bannerQueue() const { return banners_; }
    const std::deque<QVNIReward*>& rewardQueue() const { return rewards_; }
    const std::deque<QVNIFullScreen*>& fullScreenQueue() const { return fullScreens_; }
    QVNIBanner* currentBanner() const { return currentBanner_; }
    QVNIReward* currentReward() const { return currentReward_; }
    QVNIFullScreen* currentFullScreen() const { return currentFullScreen_; }

private:
    enum class Kind { Banner = 1, Reward = 2, FullScreen = 3 };  // also the tags of their timers

    struct RequestConfig {
        float interval = 0;
        int pendingTime = 0;
        int defaultHeight = 0;
        int waited = 0;
    };
    struct AdsConfig {
        int videoPriority = 0, bannerPriority = 0, fullScreenPriority = 0, repeat = 0;
        std::string appId, extra1, extra2;
    };

    QVNAdsDispatcher();
    void readFlags();
    void computeScale(engine::Size visible);

    void initAllKeys();
    void initAllBanners();
    void initAllRewards();
    void initAllFullAds();
    void dispatcherBanners();
    void dispatcherRewards();
    void dispatcherFullAds();
    void startTimer(Kind kind);
    void stopTimer(Kind kind);
    RequestConfig& request(Kind kind);

    std::deque<QVNIBanner*> banners_;
    std::deque<QVNIReward*> rewards_;
    std::deque<QVNIFullScreen*> fullScreens_;
    QVNIBanner* currentBanner_ = nullptr;
    QVNIReward* currentReward_ = nullptr;
    QVNIFullScreen* currentFullScreen_ = nullptr;
    engine::Ref<engine::Node> actionNode_;
    AdsConfig adMobBanner_, flurry_, adColony_, adMobFullScreen_;
    RequestConfig bannerRequest_, rewardRequest_, fullRequest_;
    engine::Size visibleSize_;
    bool test_ = false, bannerVisible_ = true, adsRemoved_ = true, rewardReady_ = false, fullReady_ = false;
    bool bannerEnabled_ = false, fullEnabled_ = false, rewardsEnabled_ = false;
    float scale_ = 1;
};
