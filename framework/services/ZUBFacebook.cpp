/*
 * Forwards the screens' requests to the host's social hooks and brings the results back to a
 * single delegate. Requests return nothing about their outcome; that arrives later through the two
 * response methods. The share reward is worked out separately, from the settings and the date of
 * the last rewarded post in user data.
 */
#include "framework/services/ZUBFacebook.h"

#include "engine/core/Log.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

namespace {

// The date of the last rewarded post, as getCurrentDateString writes it.
constexpr const char* kLastRewardedPostKey = "ZUBFBPFDT";

const framework::Hooks& hooks() {
    return framework::Hooks::shared();
}

}  // namespace

ZUBFacebookProtocol::~ZUBFacebookProtocol() {
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    // Another screen may have registered since, and its registration must survive this one's end.
    if (facebook->delegate() == this) facebook->setDelegate(nullptr);
}

ZUBFacebook* ZUBFacebook::sharedZUBFacebook() {
    static ZUBFacebook* instance = new ZUBFacebook();
    return instance;
}

void ZUBFacebook::login() {
    if (hooks().socialLogin)
        hooks().socialLogin();
    else
        engine::logWarning("facebook: no social network to log in to");
}

void ZUBFacebook::closeAndClearTokenInformation() {
    if (hooks().socialCloseAndClearToken) hooks().socialCloseAndClearToken();
}

bool ZUBFacebook::isSessionOpen() {
    return hooks().socialSessionOpen ? hooks().socialSessionOpen() : false;
}

void ZUBFacebook::postFeed(const std::string& name, const std::string& caption, const std::string& description,
                           const std::string& link, const std::string& picture) {
    if (hooks().socialPostFeed)
        hooks().socialPostFeed(name, caption, description, link, picture);
    else
        engine::logWarning("facebook: no social network to post to");
}

void ZUBFacebook::loginResponse(bool open, int code, const char* message) {
    // A null message becomes an empty string, so delegates can read the text without a check.
    if (delegate_) delegate_->CallBackZUBFacebookLogin(open, code, message ? message : "");
}

void ZUBFacebook::postFeedResponse(bool ok, const char* message) {
    if (delegate_) delegate_->CallBackZUBFacebookPostFeed(ok, message ? message : "");
}

int ZUBFacebook::getAvailableRewardsAmount() const {
    const int amount = ZUBSettings::rootIntegerForKey("FACEBOOK_POST_REWARD_COINS_AMOUNT", 0);
    if (amount == 0) return 0;
    const std::string last = ZUBUserData::sharedZUBUserData()->getStringForKey(kLastRewardedPostKey);
    if (last.empty()) return amount;
    // With a reward of 50 last taken on the 14th and the switch on, the result is 0 for the rest
    // of the 14th and 50 on the 15th. With the switch off it stays 0 once a reward was taken.
    if (!ZUBSettings::rootBoolForKey("FACEBOOK_POST_REWARDS_ALLOW_EVERYDAY", false)) return 0;
    // Only the day of the month counts: one reward per day number, whatever the month.
    const int lastDay = ZUBUtils::stringToDate(last).tm_mday;
    return lastDay == ZUBUtils::getCurrentDateTime().tm_mday ? 0 : amount;
}

void ZUBFacebook::setAvailableRewardsAmountTaken() {
    auto* data = ZUBUserData::sharedZUBUserData();
    // The string must stay readable by ZUBUtils::stringToDate(), which getAvailableRewardsAmount()
    // uses on it. Until this is called, the same reward is still on offer.
    data->setStringForKey(kLastRewardedPostKey, ZUBUtils::getCurrentDateString());
    data->flush();
}
