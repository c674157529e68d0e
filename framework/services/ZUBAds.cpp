/*
 * Decides whether a moment in play brings an ad, and passes the request to the host through the
 * shared hooks. A gameplay request first checks that ads are not removed, then draws a random
 * figure against a rate from the settings, and only a won draw reaches the code that shows
 * something. An unset hook gives a neutral answer: zero height, or no ad. The reload cycle stands
 * apart, keeping its settings in one struct and stepping an index on a timer.
 */
#include "framework/services/ZUBAds.h"

#include <cstdlib>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "framework/app/Hooks.h"
#include "framework/settings/ZUBSettings.h"

namespace {

constexpr const char* kReloadTimer = "ads reload";

// The dispatcher knows; without one, the settings' switch decides.
bool adsRemoved() {
    const auto& removed = framework::Hooks::shared().adsRemoved;
    return removed ? removed() : !ZUBSettings::rootBoolForKey(ZUBSettings::platformKey("ADS_ENABLED"), false);
}

}  // namespace

ZUBAds* ZUBAds::sharedZUBAds() {
    static ZUBAds* instance = [] {
        auto* created = new ZUBAds();
        created->init();
        return created;
    }();
    return instance;
}

bool ZUBAds::init() {
    windowSize_ = engine::Director::shared().visibleSize();
    active_ = isAdsActive();
    timers_ = engine::Node::create();
    return true;
}

ZUBAds::~ZUBAds() {
    // The reload callback captures this object, so it has to be cancelled before the members go.
    // The node is null if init() never ran.
    if (timers_) timers_->unscheduleAll();
}

float ZUBAds::bannerheight() const {
    const auto& height = framework::Hooks::shared().bannerHeight;
    return height ? height() : 0;
}

bool ZUBAds::displayAdsRewards(bool flag) {
    const auto& show = framework::Hooks::shared().showRewardedVideo;
    return show ? show(flag) : false;
}

float ZUBAds::drawFigure() {
    return static_cast<float>(lrand48() % 1000) / 1000;
}

bool ZUBAds::draw(const char* rateKey) {
    // Ad keys are read in their platform form only.
    const float rate = ZUBSettings::rootFloatForKey(ZUBSettings::platformKey(rateKey), 0);
    // The figure can be exactly 0, so without this test a rate of 0 would still win one draw in a
    // thousand. A rate of 0.25 wins for figures 0 to 0.250, and a rate of 1 always wins, since the
    // figure stops at 0.999.
    if (rate == 0) return false;
    return rate >= drawFigure();
}

bool ZUBAds::displayAdsRewardsOnGamePlay() {
    return draw("ADS_REWARDS_ON_FAILURE_RATE") && displayAdsRewards(false);
}

bool ZUBAds::ShowFullScreenAdsOnGamePlay() {
    return draw("ADS_FULLSCREEN_ON_FAILURE_RATE") && showFullScreen();
}

bool ZUBAds::displayInterstitialAdsOnGamePlay() {
    if (adsRemoved()) return false;
    // The two draws are independent, and the second is made only when the first brought no video.
    return displayAdsRewardsOnGamePlay() || ShowFullScreenAdsOnGamePlay();
}

bool ZUBAds::showFullScreen() {
    ZUBSettings::rootBoolForKey("IOS_ADS_FULLSCREEN_ENABLED", false);
    return false;
}

bool ZUBAds::isAdsActive() const {
    return ZUBSettings::rootBoolForKey(ZUBSettings::platformKey("ADS_ENABLED"), false);
}

int ZUBAds::getFlurryRewardedCoinAmount() const {
    return ZUBSettings::rootIntegerForKey(ZUBSettings::platformKey("FLURRY_REWARD_COINS_AMOUNT"), 0);
}

void ZUBAds::initAds() {
    ReloadCycle& c = cycle_;
    c.rewardsEnabled = ZUBSettings::rootBoolForKey("ADS_REWARDS_ENABLED", false);
    c.testing = ZUBSettings::rootBoolForKey("ADS_TESTING", false);
    c.flurryAppId = ZUBSettings::rootValueForKey("FLURRY_APP_ID");
    c.flurryRewardsSpace = ZUBSettings::rootValueForKey("FLURRY_REWARDS_AD_SPACE");
    c.adColonyAppId = ZUBSettings::rootValueForKey("ADCOLONY_APP_ID");
    c.adColonyZoneId = ZUBSettings::rootValueForKey("ADCOLONY_ZONE_ID");
    c.offersEnabled = ZUBSettings::rootBoolForKey("ADS_OFFERS_ENABLED", false);
    c.interstitialRetryInterval = ZUBSettings::rootFloatForKey("INTERSTITIAL_RETRY_INTERVAL", 1);
    c.interstitialRetries = ZUBSettings::rootIntegerForKey("INTERSTITIAL_RETRIES_COUNT", 1);
    c.interstitialPendingMaxTimeout = ZUBSettings::rootFloatForKey("INTERSTITIAL_PENDING_MAX_TIMEOUT", 30);
    // The settings above are read even when ads are removed; the timer below is then not started.
    if (adsRemoved()) return;
    c.retryInterval = ZUBSettings::rootFloatForKey("ADS_RETRY_INTERVAL", 1);
    c.retries = ZUBSettings::rootIntegerForKey("ADS_RETRIES_COUNT", 1);
    c.pendingMaxTimeout = ZUBSettings::rootFloatForKey("ADS_PENDING_MAX_TIMEOUT", 30);
    c.networks[0] = ZUBSettings::rootIntegerForKey("ADMOB_INDEX", 0);
    c.networks[1] = ZUBSettings::rootIntegerForKey("FLURRY_INDEX", 0);
    c.index = 0;
    // An interval of zero or less becomes 1. A negative count becomes 0, because casting -1 to
    // unsigned would ask for billions of repeats.
    timers_->schedule(
        kReloadTimer, [this](float) { stepNetwork(); }, c.retryInterval > 0 ? c.retryInterval : 1,
        c.retries > 0 ? static_cast<unsigned>(c.retries) : 0u);
}

void ZUBAds::stepNetwork() {
    cycle_.index = (cycle_.index + 1) % 2;
}
