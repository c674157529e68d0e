/*
 * Lays out a screen's top row from settings and `chrome`, then answers its taps, the daily reward
 * and the sharing reward. loadCoinsMenu comes first because the shop button is sized and placed
 * from the counter; initButtons then adds every button through AddTopButton, which moves the
 * shared cursor_ and rowList_. Buttons start transparent, and fadeInChrome brings them up
 * together. Both rewards switch touches off and show a popup, whose answer returns through
 * answerChromePopup. Facebook calls go through one shared facade, so a screen makes itself the
 * delegate before it asks for anything and lets go in beforeLeaveLayer.
 */
#include "screens/chrome/ScreenChrome.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"

using namespace engine;

namespace {

const ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// The guide's row keeps one line with this much space after each button.
constexpr float kGuideGap = 5;
// The caption of a top button is empty; these are the factory's remaining arguments.
const Color3B kCaptionColor(180, 180, 180);
constexpr float kCaptionSize = 0.8f;
// The top share button leaves downwards this fast once its reward is paid.
constexpr float kRetireDuration = 0.5f;

Size windowSize() {
    return Director::shared().winSize();
}

// The bounding box counts the node's scale, unlike contentSize(), so a measurement taken before
// setScale differs from one taken after it. A null node measures 0.
float width(const Node* node) {
    return node ? node->boundingBox().size.width : 0;
}
float height(const Node* node) {
    return node ? node->boundingBox().size.height : 0;
}

}  // namespace

// Builds the button, scales it and places it at cursor_, an offset from the window's top left
// corner whose y is 0 or negative. Scaling comes first because both the placement and the row's
// step use the scaled size. Without `advance` neither cursor_ nor rowList_ changes, so the next
// button lands on the same spot.
MenuItemSprite* ScreenChrome::AddTopButton(const std::string& key, const std::string& defaultName, bool advance,
                                           MenuItem::Callback callback) {
    const Size window = windowSize();
    const std::string name = ZUBUtils::fileImgExt(settings().valueForKey(key, defaultName));
    // When no file is found for the name, the bare name itself goes to the button factory.
    const std::string path = ZUBUtils::getFilePath(name).value_or(name);
    MenuItemSprite* button = ZUBButton::createWithCaption(path, "", ZUBUtils::getDefaultFontName(), kCaptionColor,
                                                          kCaptionSize, std::move(callback));
    ZUBUtils::makeButtonPressedDarker(button);
    // Multiplies the scale that the factory gave the button instead of replacing it.
    if (chrome.buttonScale != 1) button->setScale(button->scaleX() * chrome.buttonScale);

    // Reads cursor_ at the time of the call, so calling it again after a wrap moves the button to
    // the new line. Positions are centres, hence the halves.
    const auto placeAtCursor = [&] {
        button->setPosition(cursor_.x + width(button) / 2, cursor_.y + window.height - height(button) / 2);
    };
    placeAtCursor();
    if (!advance) return button;

    if (chrome.row == ChromeStyle::Row::Guide) {
        cursor_.x += width(button) + kGuideGap;
        rowList_.push_back(button);
        return button;
    }

    const float fraction = settings().floatForKey("APP_MENU_BUTTONS_SPACE_INTERVAL_PERCENT", 0.2f);
    // The gap comes from the first button in the row, or from this one when the row is empty, so
    // that it stays equal along the row even if widths differ.
    const float gap = fraction * width(rowList_.empty() ? button : rowList_.front());
    const char* perRowKey =
        chrome.row == ChromeStyle::Row::Menu ? "APP_MENU_BUTTONS_PER_ROW" : "APP_MENU_LEVEL_BUTTONS_PER_ROW";
    const int perRow = settings().integerForKey(perRowKey, 3);
    // The wrap is decided when the next button arrives, so a full line never opens an empty one.
    // With 3 per row and buttons 100 wide and high at fraction 0.2, the gap is 20: x starts at 0,
    // 120 and 240, and the fourth button finds 3 in the list and goes to x 0, y -120. A count of 0
    // or less never wraps, which also keeps the remainder from dividing by zero.
    if (perRow > 0 && !rowList_.empty() && rowList_.size() % static_cast<std::size_t>(perRow) == 0) {
        cursor_ = Vec2(0, cursor_.y - height(rowList_.back()) - gap);
        placeAtCursor();
    }
    cursor_.x += gap + width(button);
    rowList_.push_back(button);
    return button;
}

// Visibility and enabling change together: paired buttons lie on the same spot, and only the shown
// one may take the tap. Null is accepted because the social buttons exist only on some screens.
void ScreenChrome::setShown(MenuItem* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

void ScreenChrome::initButtons() {
    const ZUBSettings& s = settings();
    rowList_.clear();
    cursor_ = Vec2(0, 0);

    // At the root the back button is still made, so back_ is never null after this, but it is
    // hidden and takes no slot, and the switches start at the left edge.
    back_ = AddTopButton("APP_MENU_BUTTON_BACK_FILENAME", "button7", !chrome.root,
                         [this](MenuItem* sender) { btnBackCallBack(sender); });
    back_->setColor(s.colorForKey("APP_MENU_BUTTON_BACK_COLOR", Color3B::white()));
    back_->setOpacity(0);
    setShown(back_, !chrome.root);
    if (chrome.root) cursor_ = Vec2(0, 0);

    // Takes no slot because placeShop moves it beside the counter; without a counter it stays at
    // the cursor.
    shop_ = AddTopButton("APP_MENU_BUTTON_SHOP_FILENAME", "btn_shop", false,
                         [this](MenuItem* sender) { btnShopCallBack(sender); });
    shop_->setOpacity(0);
    placeShop();
    setShown(shop_, !(s.boolForKey("APP_MENU_BUTTON_SHOP_HIDE") || chrome.hideShop));

    addSwitchPair(true);
    addSwitchPair(false);

    // The menu sits at the origin, so the buttons' positions are also the layer's coordinates. It
    // is attached only while it has no parent.
    if (!topMenu_) {
        topMenu_ = Menu::create();
        topMenu_->setPosition(0, 0);
    }
    for (MenuItem* item : {back_, shop_, musicOn_, musicOff_, soundOn_, soundOff_}) topMenu_->addItem(item);
    if (!topMenu_->parent()) addChild(topMenu_);

    // The social buttons come last and so take the slots after the switches.
    if (!facebookActive_) return;
    if (chrome.social == ChromeStyle::Social::LoginLogout) {
        const bool loggedIn = ZUBFacebook::sharedZUBFacebook()->isSessionOpen();
        login_ = AddTopButton("FACEBOOK_BUTTON_LOGIN_IMAGE_FILENAME", "btn_facebook_login", chrome.root || !loggedIn,
                              [this](MenuItem* sender) { btnFacebookLoginCallBack(sender); });
        logout_ = AddTopButton("FACEBOOK_BUTTON_LOGOUT_IMAGE_FILENAME", "btn_facebook_logout", false,
                               [this](MenuItem* sender) { btnFacebookLogoutCallBack(sender); });
        // At the root a logged-in player sees logout in the slot that the hidden login button
        // reserved.
        logout_->setPosition(login_->position());
        // Below the root a logged-in player has no use for either: the row keeps no slot for them.
        setShown(login_, !loggedIn);
        setShown(logout_, loggedIn && chrome.root);
        login_->setOpacity(0);
        logout_->setOpacity(0);
        topMenu_->addItem(login_);
        topMenu_->addItem(logout_);
    } else if (chrome.social == ChromeStyle::Social::Share) {
        post_ = AddTopButton("FACEBOOK_BUTTON_POST_IMAGE_FILENAME", "btn_facebook_post", true,
                             [this](MenuItem* sender) { btnFacebookPost(sender); });
        post_->setOpacity(0);
        topMenu_->addItem(post_);
        if (chrome.readsFacebookAppId) adoptFacebookAppId();
    }
}

void ScreenChrome::placeShopLeftOfCounter() {
    if (!shop_ || !coins_) return;
    const Vec2 counter = coins_->position();
    // For a counter at x 900 that is 200 wide and a shop button 80 wide, the centre lands at 900 -
    // 100 - 40 = 760. The shop's width is the scaled one at this moment, so the order of this call
    // and setScale matters.
    shop_->setPosition(counter.x - coins_->contentSize().width / 2 - width(shop_) / 2, counter.y);
}

void ScreenChrome::placeShop() {
    const float counterHeight = coins_ ? coins_->contentSize().height : 0;
    const float ownHeight = shop_->contentSize().height;
    // The shop button becomes 0.9 of the counter's height: a counter 50 high and a button 90 high
    // give 0.5. This replaces the scale set by AddTopButton, buttonScale included. With no
    // counter, or a height of 0, the present scale stays and nothing is divided by zero.
    const float scale = ownHeight > 0 && counterHeight > 0 ? 0.9f * counterHeight / ownHeight : shop_->scaleX();
    if (!coins_) logInfo("ScreenChrome: the shop button has no coin counter to stand beside");
    switch (chrome.shop) {
        case ChromeStyle::Shop::MenuCorner: {
            shop_->setScale(scale);
            if (!coins_) return;
            const Size window = windowSize();
            const Vec2 counter = coins_->position();
            if (window.width > window.height) {
                placeShopLeftOfCounter();
            } else {
                // In a portrait or square window the button touches the right edge and the
                // counter's underside.
                shop_->setPosition(window.width - width(shop_) / 2,
                                   counter.y - coins_->contentSize().height / 2 - height(shop_) / 2);
            }
            break;
        }
        case ChromeStyle::Shop::LeftThenScaled:
            // The order is what sets this case apart from the next: the place is worked out from
            // the width before scaling. A button 80 wide that then shrinks to 40 around its centre
            // leaves a gap of 20 beside the counter.
            placeShopLeftOfCounter();
            shop_->setScale(scale);
            break;
        case ChromeStyle::Shop::ScaledThenLeft:
            shop_->setScale(scale);
            placeShopLeftOfCounter();
            break;
    }
}

// Adds the on and off buttons of one switch on a single spot. Keys and default images are built
// from the kind: for music, "APP_MENU_BUTTON_MUSIC_ON_FILENAME" and "btn_music_on".
void ScreenChrome::addSwitchPair(bool music) {
    const ZUBSettings& s = settings();
    ZUBAudioManager* audio = SharedZUBAudioManager();
    const std::string what = music ? "MUSIC" : "SOUND";
    const std::string prefix = "APP_MENU_BUTTON_" + what;
    bool hide = s.boolForKey(prefix + "_HIDE");
    if (chrome.honourOnlyOnRoot && s.boolForKey(prefix + "_ONLY_ON_ROOT_MENU") && !chrome.root) hide = true;
    // Music can be switched only where the app has any; effects always can.
    const bool available = music ? s.boolForKey("APP_BACKGROUND_MUSIC_ENABLED") : true;
    const bool active = available && (music ? audio->isMusicActive() : audio->isSoundActive());
    const std::string lower = music ? "music" : "sound";
    auto callback = [this, music](MenuItem* sender) { music ? btnMusicCallBack(sender) : btnSoundCallBack(sender); };

    // The on button holds the slot for both, even while the switch is off; a hidden or unavailable
    // pair takes none and the row closes up.
    MenuItemSprite* on = AddTopButton(prefix + "_ON_FILENAME", "btn_" + lower + "_on", !hide && available, callback);
    on->setColor(s.colorForKey(prefix + "_ON_COLOR", Color3B::white()));
    on->setOpacity(0);
    MenuItemSprite* off = AddTopButton(prefix + "_OFF_FILENAME", "btn_" + lower + "_off", false, callback);
    off->setColor(s.colorForKey(prefix + "_OFF_COLOR", Color3B::white()));
    off->setOpacity(0);
    off->setPosition(on->position());
    // At most one of the two is shown, and neither when the pair is hidden or unavailable.
    setShown(on, !hide && active);
    setShown(off, !hide && !active && available);
    (music ? musicOn_ : soundOn_) = on;
    (music ? musicOff_ : soundOff_) = off;
}

void ScreenChrome::loadCoinsMenu() {
    const Size window = windowSize();
    coins_ = ZUBCoins::create();
    // Without a counter coins_ stays null, and the code that uses it here checks for that.
    if (!coins_) return;
    const Size size = coins_->contentSize();
    coins_->setPosition(window.width - size.width / 2, window.height - size.height / 2);
    coins_->setOpacity(0);
    coins_->setEnabled(false);
    coins_->setDelegate(this);
    addChild(coins_);
}

void ScreenChrome::fadeInChrome(float duration) {
    if (coins_) coins_->runAction(fadeTo(duration, 255));
    if (!topMenu_) return;
    // Hidden buttons fade in too, so the other half of a switch is already opaque when a tap
    // reveals it.
    for (Node* item : topMenu_->children()) item->runAction(fadeTo(duration, 255));
}

void ScreenChrome::enableTouchesAfter(float seconds) {
    Action* action = runAction(sequence(delay(seconds), call([this] { enableTouches(); })));
    // The tag is how checkForRewards finds this action to stop it.
    action->setTag(kDelayedTouchesTag);
}

void ScreenChrome::btnMusicCallBack(MenuItem*) {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    // The audio manager holds the state; the buttons are set from it rather than read.
    const bool was = audio->isMusicActive();
    audio->setMusicActive(!was);
    setShown(musicOff_, was);
    setShown(musicOn_, !was);
}

void ScreenChrome::btnSoundCallBack(MenuItem*) {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    const bool was = audio->isSoundActive();
    audio->setSoundActive(!was);
    setShown(soundOff_, was);
    setShown(soundOn_, !was);
}

void ScreenChrome::btnShopCallBack(MenuItem* sender) {
    if (coins_) coins_->btnCallBack(sender);
}

void ScreenChrome::keyBackClicked() {
    // At the root the button is hidden and disabled, so the key does nothing; it also rests while
    // setChromeButtonsEnabled has the button off.
    if (back_ && back_->isEnabled() && back_->isVisible()) btnBackCallBack(back_);
}

void ScreenChrome::beforeLeaveLayer() {
    // Only this screen's own registration is cleared: if another screen has already become the
    // delegate, it keeps receiving reports.
    if (facebookActive_ && ZUBFacebook::sharedZUBFacebook()->delegate() == this)
        ZUBFacebook::sharedZUBFacebook()->setDelegate(nullptr);
}

void ScreenChrome::refreshCoins() {
    if (coins_) coins_->refresh();
}

void ScreenChrome::setChromeButtonsEnabled(bool enabled) {
    for (MenuItem* item : {back_, musicOn_, musicOff_, soundOn_, soundOff_})
        if (item && item->isVisible()) item->setEnabled(enabled);
}

void ScreenChrome::checkForRewards() {
    if (coins_) coins_->refresh();
    ZUBUserData* data = ZUBUserData::sharedZUBUserData();
    const std::string last = data->getStringForKey("ZUBRWDT", "");
    // Only the day of the month counts: one reward per calendar day number.
    if (!last.empty() && ZUBUtils::stringToDate(last).tm_mday == ZUBUtils::getCurrentDateTime().tm_mday) return;
    const int least = ZUBSettings::rootIntegerForKey("COINS_REWARD_PER_DAY_MIN", 0);
    const int most = ZUBSettings::rootIntegerForKey("COINS_REWARD_PER_DAY_MAX", 0);
    // Both bounds default to 0, so an app that sets neither has no daily reward.
    if (least == 0 && most == 0) return;
    // The figure runs from 0.000 to 0.999, so the upper bound itself is not reached when the
    // bounds differ. With bounds 20 and 50, a figure of 0.5 draws 35 and pays 30; 0.999 draws 49
    // and pays 40.
    const double figure = static_cast<double>(lrand48() % 1000) / 1000;
    // In doubles: a spread of huge or negative bounds does not fit in an int.
    const double drawn = std::trunc(least + figure * (static_cast<double>(most) - least));
    // Whole tens only; a draw below ten pays nothing and the check repeats at the next arrival.
    const int amount = static_cast<int>(std::clamp(drawn, -2147483640.0, 2147483640.0)) / 10 * 10;
    if (amount <= 0) return;
    dailyReward_ = amount;
    disableTouches();
    ZUBPopUp::showPopupWithCoins(kPopupDailyReward, this,
                                 settings().colorForKey("COINS_REWARDS_POPUP_COLOR", Color3B(166, 166, 166)),
                                 "Daily Rewards!", "Today you won\n \n\nCome back tomorrow\nfor more rewards!",
                                 ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre, amount, 10, Vec2(0, 0.42f));
    // The coins are saved with the day's date, in one flush: a kill while the popup shows neither loses the day's
    // reward nor pays it twice.
    ZUBCoins::provideCoinsNoFlush(amount);
    data->setStringForKey("ZUBRWDT", ZUBUtils::getCurrentDateString());
    data->flush();
    // Otherwise a pending enableTouchesAfter would switch touches back on beneath the popup.
    if (chrome.rewardStopsDelayedTouches) stopActionByTag(kDelayedTouchesTag);
}

bool ScreenChrome::answerChromePopup(int popupId, int) {
    if (popupId == kPopupDailyReward) {
        // Paid when offered (checkForRewards); only the counter catches up.
        if (coins_) coins_->refresh();
        return true;
    }
    // Unlike the daily reward, the sharing coins are paid here, from the amount that
    // showPopupShareReward stored.
    if (popupId == kPopupShareReward) {
        SharedZUBAudioManager()->playSoundEffectCoins();
        ZUBCoins::provideCoins(shareReward_);
        refreshCoins();
        return true;
    }
    return false;
}

// Without an app id facebookActive_ goes off, and from then on btnFacebookPost returns at once.
bool ScreenChrome::adoptFacebookAppId() {
    if (!settings().isValueExists("FACEBOOK_APP_ID")) {
        facebookActive_ = false;
        return false;
    }
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    facebook->initWithAppID(settings().valueForKey("FACEBOOK_APP_ID"));
    facebook->setDelegate(this);
    return true;
}

const ZUBSettings& ScreenChrome::shareSettings() const {
    return chrome.shareTextsFromRoot ? *ZUBSettings::rootAppSettings() : settings();
}

void ScreenChrome::btnFacebookLoginCallBack(MenuItem*) {
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    // The delegate is set before the call so that the login's result comes to this screen.
    facebook->setDelegate(this);
    facebook->login();
}

void ScreenChrome::btnFacebookLogoutCallBack(MenuItem*) {
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    facebook->setDelegate(this);
    facebook->closeAndClearTokenInformation();
    // The pair is switched at once, without waiting for a report from the facade.
    setShown(login_, true);
    setShown(logout_, false);
    if (login_) login_->setOpacity(255);
    if (logout_) logout_->setOpacity(255);
}

void ScreenChrome::btnFacebookPost(MenuItem*) {
    if (!facebookActive_) return;
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    facebook->setDelegate(this);
    if (!facebook->isSessionOpen()) {
        // Sharing without a session takes two passes: the wish is noted, and
        // CallBackZUBFacebookLogin calls this method again once the session opens.
        loginPending_ = true;
        facebook->login();
        return;
    }
    const ZUBSettings& s = shareSettings();
    const std::string picture = s.valueForKey("FACEBOOK_POST_FEED_IMAGE");
    facebook->postFeed(
        s.valueForKey("FACEBOOK_POST_FEED_NAME"), s.valueForKey("FACEBOOK_POST_FEED_CAPTION"),
        s.valueForKey("FACEBOOK_POST_FEED_DESCRIPTION"), s.valueForKey("FACEBOOK_POST_FEED_LINK"),
        chrome.sharePictureFromRoot ? ZUBUtils::getRootWebUrlPath(picture) : ZUBUtils::getWebUrlPath(picture));
}

void ScreenChrome::CallBackZUBFacebookLogin(bool open, int, const char*) {
    if (chrome.social == ChromeStyle::Social::LoginLogout) {
        setShown(login_, !open);
        setShown(logout_, open);
        // The fade may not have finished yet, so the pair is made opaque directly.
        if (login_) login_->setOpacity(255);
        if (logout_) logout_->setOpacity(255);
        return;
    }
    if (open && loginPending_) {
        // Cleared before the retry, because btnFacebookPost sets it again if the session is not
        // open after all.
        loginPending_ = false;
        btnFacebookPost(post_);
    }
}

void ScreenChrome::CallBackZUBFacebookPostFeed(bool ok, const char*) {
    // The menu's login pair posts nothing, so it has nothing to reward.
    if (chrome.social == ChromeStyle::Social::LoginLogout || !ok) return;
    showPopupShareReward();
}

void ScreenChrome::showPopupShareReward() {
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    const ZUBSettings& s = shareSettings();
    // Read before setAvailableRewardsAmountTaken below, and kept for the popup's answer, which
    // pays it.
    shareReward_ = facebook->getAvailableRewardsAmount();
    disableTouches();
    const std::string text =
        shareReward_ > 0
            ? s.valueForKey("FACEBOOK_POST_REWARDS_POPUP_MESSAGE_REWARDq",
                            "Thank you for sharing\nwith friends on facebook\n\nYou've earned:\n\n\n")
            : s.valueForKey("FACEBOOK_POST_REWARDS_POPUP_MESSAGE", "Thank you for sharing\nwith friends on facebook.");
    ZUBPopUp::showPopupWithCoins(kPopupShareReward, this,
                                 s.colorForKey("FACEBOOK_POST_REWARDS_POPUP_COLOR", Color3B(166, 166, 166)),
                                 s.valueForKey("FACEBOOK_POST_REWARDS_POPUP_TITLE", "Sharing on Facebook"), text,
                                 ZUBPopUp::kButtonsOK, ZUBPopUp::kAlignCentre, shareReward_, 10, Vec2(0, 0));
    facebook->setAvailableRewardsAmountTaken();
    retireShareButtons();
}

// Sends the top share button out through the bottom edge. Running actions stop first, as an
// unfinished fade-in would work against the fade-out.
void ScreenChrome::retireShareButtons() {
    if (!post_) return;
    post_->stopAllActions();
    // The scale is reset before the height is measured. A button 80 high then ends with its centre
    // at y -40, just below the window.
    post_->setScale(1.0f);
    post_->setRotation(0);
    // It stays visible for the way down but takes no more taps; setChromeButtonsEnabled leaves it
    // out, so it is not switched on again there.
    post_->setEnabled(false);
    post_->runAction(
        together(moveTo(kRetireDuration, Vec2(post_->position().x, -height(post_) / 2)), fadeTo(kRetireDuration, 0)));
}
