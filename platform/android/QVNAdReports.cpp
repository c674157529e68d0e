#include "platform/android/QVNAdReports.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/Value.h"
#include "framework/app/Hooks.h"
#include "platform/android/HostReports.h"
#include "platform/android/QVNAdsDispatcher.h"

namespace platform {

namespace {

constexpr int kLoaded = 3;

// Reaches the shop whether or not it is shown; AdColony tells its amount, Flurry's is the shop's own.
void notifyReward(const char* name, const std::string* earnedCoins) {
    engine::ValueDictionary content{{"product_id", engine::Value(std::string(name))}};
    if (earnedCoins) content["earned_coins"] = engine::Value(*earnedCoins);
    const auto& provide = framework::Hooks::shared().provideContent;
    if (!provide) {
        engine::logWarning("ads: a {} payout with no shop to credit it", name);
        return;
    }
    provide(engine::Value(std::move(content)));
}

template <class Provider>
void setStatus(Provider* provider, int status) {
    if (provider) provider->setStatus(status);
}

}  // namespace

void installAdReports() {
    HostReportHandlers& reports = hostReports();
    reports.adMobBannerStatus = [](int status) { setStatus(QVNAdsDispatcher::providers().adMobBanner, status); };
    reports.adMobBannerHeight = [](float height) {
        if (QVNIBanner* banner = QVNAdsDispatcher::providers().adMobBanner) banner->setHeight(height);
    };
    reports.flurryBannerStatus = [](int status) { setStatus(QVNAdsDispatcher::providers().flurryBanner, status); };
    reports.flurryBannerHeight = [](float height) {
        if (QVNIBanner* banner = QVNAdsDispatcher::providers().flurryBanner) banner->setHeight(height);
    };
    reports.adMobFullScreenStatus = [](int status) {
        QVNIFullScreen* provider = QVNAdsDispatcher::providers().adMobFullScreen;
        if (!provider) return;
        provider->setStatus(status);
        if (status == kLoaded) QVNAdsDispatcher::getInstance()->updateFullAdStatus(true);
    };
    reports.flurryFullScreenStatus = [](int status) {
        QVNIFullScreen* provider = QVNAdsDispatcher::providers().flurryFullScreen;
        if (!provider) return;
        provider->setStatus(status);
        if (status == kLoaded) QVNAdsDispatcher::getInstance()->updateFullAdStatus(true);
    };
    reports.flurryRewardStatus = [](int status) {
        QVNIReward* provider = QVNAdsDispatcher::providers().flurryReward;
        if (!provider) return;
        provider->setStatus(status);
        if (status == kLoaded) QVNAdsDispatcher::getInstance()->updateRewardStatus(true);
    };
    reports.adColonyRewardStatus = [](int status) {
        QVNIReward* provider = QVNAdsDispatcher::providers().adColony;
        if (!provider) return;
        provider->setStatus(status);
        if (status == kLoaded) QVNAdsDispatcher::getInstance()->updateRewardStatus(true);
    };
    reports.flurryRewardPaid = [](int amount) {
        QVNIReward* provider = QVNAdsDispatcher::providers().flurryReward;
        if (!provider) return;
        provider->setBalance(static_cast<float>(amount));
        notifyReward("FlurryAdRewardFinished", nullptr);
    };
    reports.adColonyRewardPaid = [](int amount) {
        QVNIReward* provider = QVNAdsDispatcher::providers().adColony;
        if (!provider) return;
        provider->setBalance(static_cast<float>(amount));
        const std::string coins = fmt::format("{}", static_cast<int>(provider->getBalance()));
        notifyReward("AdColonyFinished", &coins);
    };
}

}  // namespace platform
