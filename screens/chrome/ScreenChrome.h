#pragma once
// The frame that every screen a player moves through carries: a row of small buttons along the top edge (back,
// music and sound switches, the social buttons), the shop button beside the coin counter, the daily coin reward on
// arrival, the coin reward for sharing, and the back key. A screen derives from ScreenChrome, fills `chrome` with
// how it differs before it calls initButtons(), and gives its own back action and touch switches.
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "framework/services/ZUBFacebook.h"
#include "framework/widgets/ZUBCoins.h"
#include "framework/widgets/ZUBPopUp.h"

class ZUBSettings;

// How one screen's chrome differs from the menu's.
struct ChromeStyle {
    // The row of top buttons. Menu and Level wrap after "APP_MENU_BUTTONS_PER_ROW" or
    // "APP_MENU_LEVEL_BUTTONS_PER_ROW" buttons, with a gap of "APP_MENU_BUTTONS_SPACE_INTERVAL_PERCENT" of the
    // first button's width; Guide keeps one row with a fixed 5-point gap.
    enum class Row { Menu, Level, Guide };
    // The shop button beside the counter: the menu's (scaled, then left of the counter in a landscape window,
    // else under it at the right edge); left of the counter by its unscaled width, then scaled (guide, level and
    // arcade screens); scaled, then left of the counter (doors, basic game screen).
    enum class Shop { MenuCorner, LeftThenScaled, ScaledThenLeft };
    // The social buttons: none, the menu's login and logout pair, or the share button of level and game screens.
    enum class Social { None, LoginLogout, Share };

    // The screen's root test (the item path's root, or the root configuration): no back button at the root.
    bool root = true;
    // Whether "APP_MENU_BUTTON_MUSIC_ONLY_ON_ROOT_MENU" and "..._SOUND_..." hide the switches off the root.
    bool honourOnlyOnRoot = true;
    // A further reason of the screen's to hide the shop button ("APP_MENU_BUTTON_SHOP_ONLY_ON_MAIN_MENU").
    bool hideShop = false;
    // Every top button's scale ("APP_MENU_BUTTONS_SCALE" times the screen's own factor on the doors and basic
    // game screens).
    float buttonScale = 1;
    Row row = Row::Menu;
    Shop shop = Shop::MenuCorner;
    Social social = Social::None;
    // With the share button: "FACEBOOK_APP_ID" decides whether sharing stays on (doors and arcade screens).
    bool readsFacebookAppId = false;
    // The post's texts come from the launcher's settings rather than the current app's; its picture's address is
    // the root configuration's rather than the current one's.
    bool shareTextsFromRoot = false;
    bool sharePictureFromRoot = false;
    // The daily reward stops the screen's delayed enabling of touches (every screen but the menu).
    bool rewardStopsDelayedTouches = true;
};

class ScreenChrome : public engine::Layer,
                     public ZUBCoinsProtocol,
                     public ZUBPopUpProtocol,
                     public ZUBFacebookProtocol {
public:
    // The popups that the chrome shows and answers.
    static constexpr int kPopupDailyReward = 2;
    static constexpr int kPopupShareReward = 35;
    // The action that enables a screen's touches a moment after it is shown; the daily reward stops it so that
    // touches stay off until its popup is answered.
    static constexpr int kDelayedTouchesTag = 1231;

    // Adds one button of the top row: the image named by the setting (or the default name) with the callback;
    // `advance` makes it take a slot in the row, otherwise it sits at the cursor.
    engine::MenuItemSprite* AddTopButton(const std::string& key, const std::string& defaultName, bool advance,
                                         engine::MenuItem::Callback callback);
    // The whole row, by `chrome`. The coin counter must exist first (loadCoinsMenu).
    virtual void initButtons();
    // The coin counter at the top right corner, transparent and disabled until the screen shows its menu.
    virtual void loadCoinsMenu();
    // Fades the coin counter and every top button to full opacity.
    void fadeInChrome(float duration);
    // Runs enableTouches after the delay, as the action that the daily reward may stop.
    void enableTouchesAfter(float delay);

    virtual void btnBackCallBack(engine::MenuItem* sender) = 0;
    void btnMusicCallBack(engine::MenuItem* sender);
    void btnSoundCallBack(engine::MenuItem* sender);
    void btnShopCallBack(engine::MenuItem* sender);
    void btnFacebookLoginCallBack(engine::MenuItem* sender);
    void btnFacebookLogoutCallBack(engine::MenuItem* sender);
    void btnFacebookPost(engine::MenuItem* sender);

    // The daily coin reward, once per day of the month across every screen.
    void checkForRewards();
    // The back key: the back button's action while that button is enabled and visible.
    void keyBackClicked() override;
    // Before every way out: the social facade no longer reports to this screen.
    virtual void beforeLeaveLayer();
    // Redraws the coin counter.
    virtual void refreshCoins();

    virtual void enableTouches() = 0;
    virtual void disableTouches() = 0;
    // Switches the visible back, music and sound buttons on or off (the shop and social buttons keep their state).
    void setChromeButtonsEnabled(bool enabled);

    // Answers popups 2 (daily reward) and 35 (share reward); false for any other id. A screen calls it from its
    // CallBackZUBPopup after enabling its touches.
    bool answerChromePopup(int popupId, int button);

    void CallBackZUBFacebookLogin(bool open, int code, const char* message) override;
    void CallBackZUBFacebookPostFeed(bool ok, const char* message) override;

    // Sharing stays on only with "FACEBOOK_APP_ID": the facade then reports to this screen.
    bool adoptFacebookAppId();

    engine::MenuItemSprite* backButton() const { return back_; }
    engine::MenuItemSprite* shopButton() const { return shop_; }
    engine::MenuItemSprite* musicOnButton() const { return musicOn_; }
    engine::MenuItemSprite* musicOffButton() const { return musicOff_; }
    engine::MenuItemSprite* soundOnButton() const { return soundOn_; }
    engine::MenuItemSprite* soundOffButton() const { return soundOff_; }
    engine::MenuItemSprite* loginButton() const { return login_; }
    engine::MenuItemSprite* logoutButton() const { return logout_; }
    engine::MenuItemSprite* postButton() const { return post_; }
    engine::Menu* topMenu() const { return topMenu_; }
    ZUBCoins* coins() const { return coins_; }
    const std::vector<engine::MenuItemSprite*>& rowList() const { return rowList_; }
    int dailyRewardAmount() const { return dailyReward_; }
    int shareRewardAmount() const { return shareReward_; }
    bool isFacebookActive() const { return facebookActive_; }

protected:
    // What differs on this screen; filled before initButtons.
    ChromeStyle chrome;
    // The screen's reading of "FACEBOOK_IS_ACTIVE".
    bool facebookActive_ = false;
    bool loginPending_ = false;
    int dailyReward_ = 0;
    int shareReward_ = 0;

    engine::Size window_;
    ZUBCoins* coins_ = nullptr;
    engine::Menu* topMenu_ = nullptr;

    // After popup 35 is shown: the top share button leaves downwards. A screen with a large share button of its
    // own sends it away too.
    virtual void retireShareButtons();
    // The settings that the share post reads.
    const ZUBSettings& shareSettings() const;
    // Places the shop button left of the counter, at the counter's height.
    void placeShopLeftOfCounter();

private:
    void placeShop();
    void addSwitchPair(bool music);
    void showPopupShareReward();
    void setShown(engine::MenuItem* item, bool shown);

    engine::MenuItemSprite* back_ = nullptr;
    engine::MenuItemSprite* shop_ = nullptr;
    engine::MenuItemSprite* musicOn_ = nullptr;
    engine::MenuItemSprite* musicOff_ = nullptr;
    engine::MenuItemSprite* soundOn_ = nullptr;
    engine::MenuItemSprite* soundOff_ = nullptr;
    engine::MenuItemSprite* login_ = nullptr;
    engine::MenuItemSprite* logout_ = nullptr;
    engine::MenuItemSprite* post_ = nullptr;
    std::vector<engine::MenuItemSprite*> rowList_;
    engine::Vec2 cursor_;
};
