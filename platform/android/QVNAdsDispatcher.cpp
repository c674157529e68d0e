#include "platform/android/QVNAdsDispatcher.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "platform/android/QVNAdProviders.h"
#include "platform/android/QVNJNIHelper.h"

namespace {

// While no banner network qualifies the queue is built again after every interval; with an interval of 0 that
// would be every frame, each time looking for the host's wrappers, so an empty banner queue waits this long.
constexpr float kEmptyBannerRebuildSeconds = 1;

const ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}
bool platformBool(const char* key, bool def) {
    return settings().boolForKey(ZUBSettings::platformKey(key), def);
}
int platformInt(const char* key) {
    return settings().integerForKey(ZUBSettings::platformKey(key), 0);
}
std::string platformString(const char* key) {
    return settings().valueForKey(ZUBSettings::platformKey(key));
}

QVNAdsDispatcher::ProviderSource& providerSource() {
    static QVNAdsDispatcher::ProviderSource source = [] {
        QVNAdsDispatcher::Providers found;
        found.adMobBanner = QVNAdMobAdsAndroid::getInstance();
        found.adMobFullScreen = QVNAdMobInterstitial::getInstance();
        found.adColony = QVNAdColonyAndroid::getInstance();
        if (QVNFlurryAdsAndroid* flurry = QVNFlurryAdsAndroid::getInstance()) {
            found.flurryBanner = flurry->banner();
            found.flurryReward = flurry->reward();
            found.flurryFullScreen = flurry->fullScreen();
        }
        return found;
    };
    return source;
}

// The candidates of priority above 0, lowest priority first; equal priorities keep the candidates' order.
template <class Provider>
std::deque<Provider*> ordered(std::vector<Provider*> candidates) {
    std::erase(candidates, nullptr);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](Provider* a, Provider* b) { return a->getPriority() < b->getPriority(); });
    std::deque<Provider*> queue;
    for (Provider* provider : candidates) {
        if (provider->getPriority() > 0) queue.push_back(provider);
    }
    return queue;
}

// A dropped network has one attempt fewer, and goes to the back of the queue while it has any left.
template <class Provider>
void drop(std::deque<Provider*>& queue) {
    Provider* front = queue.front();
    queue.pop_front();
    if (front->repeatDecrement() > 0) queue.push_back(front);
}

}  // namespace

QVNAdsDispatcher* QVNAdsDispatcher::getInstance() {
    static QVNAdsDispatcher* instance = new QVNAdsDispatcher();
    return instance;
}

void QVNAdsDispatcher::setProviderSource(ProviderSource source) {
    providerSource() = std::move(source);
}

QVNAdsDispatcher::Providers QVNAdsDispatcher::providers() {
    return providerSource()();
}

QVNAdsDispatcher::QVNAdsDispatcher() {
    bannerRequest_ = {.interval = static_cast<float>(platformInt("BANNER_REQUEST_INTERVAL")),
                      .pendingTime = platformInt("BANNER_PANDING_TIME"),
                      .defaultHeight = platformInt("BANNER_HEIGHT_DEFAULT")};
    rewardRequest_ = {.interval = static_cast<float>(platformInt("VIDEO_REQUEST_INTERVAL")),
                      .pendingTime = platformInt("VIDEO_PANDING_TIME")};
    fullRequest_ = {.interval = static_cast<float>(platformInt("FULL_ADS_REQUEST_INTERVAL")),
                    .pendingTime = platformInt("FULL_ADS_PANDING_TIME")};
    computeScale(engine::Director::shared().visibleSize());
    readFlags();
}

void QVNAdsDispatcher::readFlags() {
    adsRemoved_ = !platformBool("ADS_ENABLED", false);
    bannerEnabled_ = !adsRemoved_ && platformBool("ADS_BANNER_ENABLED", true);
    fullEnabled_ = !adsRemoved_ && platformBool("ADS_FULLSCREEN_ENABLED", true);
    rewardsEnabled_ = platformBool("ADS_REWARDS_ENABLED", true);
}

// The host reports banner heights in its pixels: measured along the visible area's shorter side, pixels per
// design point.
void QVNAdsDispatcher::computeScale(engine::Size visible) {
    engine::Size frame = engine::Director::shared().frameSize();
    scale_ = 1;
    if (visible.width <= 0 || visible.height <= 0) return;
    if (frame.width <= 0 || frame.height <= 0) return;  // no surface yet: heights pass unscaled
    if (frame.width == visible.width && frame.height == visible.height) return;
    scale_ = visible.width > visible.height ? frame.height / visible.height : frame.width / visible.width;
}

void QVNAdsDispatcher::initAds(engine::Size visibleSize, bool test) {
    adsRemoved_ = !platformBool("ADS_ENABLED", false);
    rewardReady_ = false;
    if (actionNode_) actionNode_->stopAllActions();
    actionNode_ = engine::Node::create();
    visibleSize_ = visibleSize;
    computeScale(visibleSize);
    test_ = test;
    bannerVisible_ = true;
    initAllKeys();
    if (!adsRemoved_) {
        initAllBanners();
        initAllFullAds();
    }
    initAllRewards();
}

void QVNAdsDispatcher::initAllKeys() {
    adMobBanner_ = {.bannerPriority = platformInt("ADMOB_PRIORITY_BANNER"),
                    .repeat = platformInt("ADMOB_COUNT_REPEAT"),
                    .appId = platformString("ADMOB_APP_ID")};
    adMobFullScreen_ = {.fullScreenPriority = platformInt("ADMOB_PRIORITY_FULLSCREEN"),
                        .repeat = platformInt("ADMOB_COUNT_REPEAT"),
                        .appId = platformString("ADMOB_FULLSCREEN_APP_ID")};
    flurry_ = {.videoPriority = platformInt("FLARRY_PRIORITY_VIDEO"),
               .bannerPriority = platformInt("FLARRY_PRIORITY_BANNER"),
               .fullScreenPriority = platformInt("FLARRY_PRIORITY_FULLSCREEN"),
               .repeat = platformInt("FLARRY_COUNT_REPEAT"),
               .appId = platformString("FLARRY_APP_ID"),
               .extra1 = platformString("FLARRY_SPACE_BANNER"),
               .extra2 = platformString("FLARRY_SPACE_REWARD")};
    adColony_ = {.videoPriority = platformInt("ADCOLONY_PRIORITY_VIDEO"),
                 .repeat = platformInt("FLARRY_COUNT_REPEAT"),
                 .appId = platformString("ADCOLONY_APP_ID"),
                 .extra1 = platformString("ADCOLONY_ZONE_ID_REWARD")};
    // The order in which the networks take their keys.
    const std::array<std::string, 6> keys{adMobBanner_.appId, flurry_.appId,   flurry_.extra1,
                                          flurry_.extra2,     adColony_.appId, adMobFullScreen_.appId};

    Providers found = providers();
    float width = visibleSize_.width, height = visibleSize_.height;
    if (found.adMobBanner) {
        found.adMobBanner->initWithSizeWin(width, height, 1, &keys[0]);
        found.adMobBanner->setPriority(adMobBanner_.bannerPriority);
    }
    if (found.adMobFullScreen) {
        found.adMobFullScreen->setKey(1, &keys[5]);
        found.adMobFullScreen->setPriority(adMobFullScreen_.fullScreenPriority);
    }
    if (found.flurryBanner) {
        found.flurryBanner->initWithSizeWin(width, height, 3, &keys[1]);
        found.flurryBanner->setPriority(flurry_.bannerPriority);
    }
    if (found.adColony) {
        const std::array<std::string, 2> adColonyKeys{keys[4], adColony_.extra1};
        found.adColony->setKey(2, adColonyKeys.data());
        found.adColony->setPriority(adColony_.videoPriority);
    }
    if (found.flurryReward) found.flurryReward->setPriority(flurry_.videoPriority);
    if (found.flurryFullScreen) found.flurryFullScreen->setPriority(flurry_.fullScreenPriority);
}

void QVNAdsDispatcher::initAllBanners() {
    if (!bannerEnabled_) return;
    Providers found = providers();
    if (found.adMobBanner) found.adMobBanner->setRepeat(adMobBanner_.repeat);
    if (found.flurryBanner) found.flurryBanner->setRepeat(flurry_.repeat);
    banners_ = ordered<QVNIBanner>({found.adMobBanner, found.flurryBanner});
    dispatcherBanners();
}

void QVNAdsDispatcher::initAllRewards() {
    if (!rewardsEnabled_) return;
    Providers found = providers();
    if (found.adColony) found.adColony->setRepeat(adColony_.repeat);
    if (found.flurryReward) found.flurryReward->setRepeat(flurry_.repeat);
    rewards_ = ordered<QVNIReward>({found.adColony, found.flurryReward});
    if (!rewards_.empty()) dispatcherRewards();
}

void QVNAdsDispatcher::initAllFullAds() {
    if (!fullEnabled_) return;
    Providers found = providers();
    if (found.flurryFullScreen) found.flurryFullScreen->setRepeat(flurry_.repeat);
    if (found.adMobFullScreen) found.adMobFullScreen->setRepeat(adMobFullScreen_.repeat);
    fullScreens_ = ordered<QVNIFullScreen>({found.flurryFullScreen, found.adMobFullScreen});
    if (!fullScreens_.empty()) dispatcherFullAds();
}

void QVNAdsDispatcher::dispatcherBanners() {
    RequestConfig& config = bannerRequest_;
    if (!banners_.empty()) {
        QVNIBanner* front = banners_.front();
        front->startLoad(test_);
        int status = front->isStatus();
        if (status == 3) {
            currentBanner_ = front;
            front->setHide(!bannerVisible_);
            stopTimer(Kind::Banner);
            banners_.clear();
            return;
        }
        if (status == 4 || (status == 2 && config.waited >= config.pendingTime)) {
            config.waited = 0;
            front->removeAd();
            drop(banners_);
        } else if (status == 2) {
            config.waited = static_cast<int>(static_cast<float>(config.waited) + config.interval);
        }
    }
    startTimer(Kind::Banner);
}

// The rewarded-video and full-screen steps differ only in the ready flag that a loaded network sets.
template <class Provider>
static bool videoStep(std::deque<Provider*>& queue, int& waited, int pendingTime, float interval, bool test,
                      Provider*& current) {
    if (queue.empty()) return false;
    Provider* front = queue.front();
    front->initVideo(test);
    int status = front->isReady();
    if (status == 3) {
        current = front;
        return true;
    }
    if (status == 4 || (status == 2 && waited >= pendingTime)) {
        waited = 0;
        drop(queue);
    } else if (status == 2) {
        waited = static_cast<int>(static_cast<float>(waited) + interval);
    }
    return false;
}

void QVNAdsDispatcher::dispatcherRewards() {
    RequestConfig& config = rewardRequest_;
    if (videoStep(rewards_, config.waited, config.pendingTime, config.interval, test_, currentReward_)) {
        rewardReady_ = true;
        stopTimer(Kind::Reward);
        rewards_.clear();
        return;
    }
    startTimer(Kind::Reward);
}

void QVNAdsDispatcher::dispatcherFullAds() {
    RequestConfig& config = fullRequest_;
    if (videoStep(fullScreens_, config.waited, config.pendingTime, config.interval, test_, currentFullScreen_)) {
        fullReady_ = true;
        stopTimer(Kind::FullScreen);
        fullScreens_.clear();
        return;
    }
    startTimer(Kind::FullScreen);
}

QVNAdsDispatcher::RequestConfig& QVNAdsDispatcher::request(Kind kind) {
    switch (kind) {
        case Kind::Banner: return bannerRequest_;
        case Kind::Reward: return rewardRequest_;
        case Kind::FullScreen: break;
    }
    return fullRequest_;
}

// The timers run on a node outside any scene, so its timers and actions are resumed by hand.
void QVNAdsDispatcher::startTimer(Kind kind) {
    if (!actionNode_) return;
    int tag = static_cast<int>(kind);
    float interval = request(kind).interval;
    if (kind == Kind::Banner && banners_.empty() && interval <= 0) interval = kEmptyBannerRebuildSeconds;
    actionNode_->stopActionByTag(tag);
    auto* next = engine::sequence(engine::delay(interval), engine::call([this, kind] {
                                      switch (kind) {
                                          case Kind::Banner:
                                              banners_.empty() ? initAllBanners() : dispatcherBanners();
                                              break;
                                          case Kind::Reward:
                                              rewards_.empty() ? initAllRewards() : dispatcherRewards();
                                              break;
                                          case Kind::FullScreen:
                                              fullScreens_.empty() ? initAllFullAds() : dispatcherFullAds();
                                              break;
                                      }
                                  }));
    next->setTag(tag);
    actionNode_->runAction(next);
    actionNode_->resumeTimersAndActions();
}

void QVNAdsDispatcher::stopTimer(Kind kind) {
    if (actionNode_) actionNode_->stopActionByTag(static_cast<int>(kind));
}

void QVNAdsDispatcher::updateRewardStatus(bool flag) {
    if (!currentReward_ && flag) {
        if (rewards_.empty()) {
            rewardReady_ = false;
            return;
        }
        // Whichever network reported, the front is the one that was asked last.
        currentReward_ = rewards_.front();
        rewards_.pop_front();
        stopTimer(Kind::Reward);
        rewards_.clear();
    }
    rewardReady_ = flag;
}

void QVNAdsDispatcher::updateFullAdStatus(bool flag) {
    if (!fullEnabled_) return;
    if (!currentFullScreen_ && flag) {
        if (fullScreens_.empty()) {
            fullReady_ = false;
            return;
        }
        currentFullScreen_ = fullScreens_.front();
        fullScreens_.pop_front();
        stopTimer(Kind::FullScreen);
        fullScreens_.clear();
    }
    fullReady_ = flag;
}

float QVNAdsDispatcher::getHeightBanner() const {
    if (adsRemoved_) return 0;
    if (!currentBanner_ || currentBanner_->getHeight() == 0) return static_cast<float>(bannerRequest_.defaultHeight);
    return currentBanner_->getHeight() / scale_;
}

bool QVNAdsDispatcher::showAdsForReward(bool flag) {
    if (currentReward_ && rewardReady_) currentReward_->displayVideo(flag);
    return rewardReady_;
}

bool QVNAdsDispatcher::showFullScreenAd() {
    if (currentFullScreen_ && fullReady_) currentFullScreen_->showFullAd();
    return fullReady_;
}

void QVNAdsDispatcher::setVisibleBanner(bool visible) {
    bannerVisible_ = visible;
    if (currentBanner_) currentBanner_->setHide(!visible);
}

void QVNAdsDispatcher::removeBanner() {
    if (!bannerEnabled_) return;
    bannerEnabled_ = false;
    if (currentBanner_) {
        currentBanner_->removeAd();
        currentBanner_ = nullptr;
    } else if (!banners_.empty()) {
        banners_.front()->removeAd();
    }
    banners_.clear();
    stopTimer(Kind::Banner);
    QVNJNIHelper::updateAdsActivates(bannerEnabled_, fullEnabled_, !adsRemoved_);
}

void QVNAdsDispatcher::removeFullScreen() {
    if (!fullEnabled_) return;
    fullEnabled_ = false;
    fullReady_ = false;
    fullScreens_.clear();
    currentFullScreen_ = nullptr;
    stopTimer(Kind::FullScreen);
    QVNJNIHelper::updateAdsActivates(bannerEnabled_, fullEnabled_, !adsRemoved_);
}

void QVNAdsDispatcher::resumeAdsDispatcher() {
    if (adsRemoved_) return;
    if (currentBanner_ && currentBanner_->isStatus() == 4) {
        currentBanner_ = nullptr;
        initAllBanners();
    }
    if (currentReward_ && currentReward_->isReady() == 4) {
        currentReward_ = nullptr;
        rewardReady_ = false;
        initAllRewards();
    }
}
