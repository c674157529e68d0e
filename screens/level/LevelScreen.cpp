/*
 * The frame that level screens are built on: it measures the window, loads the level's place and
 * buttons, switches touches, leaves for the menu or the next level, takes payments and shows the
 * buttons of a solved level. init runs these stages in a fixed order and calls buildLevel once the
 * buttons are set up. progress_ says what follows the level, while completed_ keeps the tools off
 * after it is solved. The item path in the settings is shared with the other screens, so goToMenu
 * shortens it before the menu is made and restores it if there is none.
 */
#include "screens/level/LevelScreen.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/transitions/CrossFadeTransition.h"
#include "engine/scene/transitions/SlideTransition.h"
#include "framework/app/Hooks.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/settings/SettingsLookup.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "screens/level/NextLevel.h"

using namespace engine;

namespace {

constexpr float kLeaveDuration = 0.5f;
constexpr float kMenuFadeDuration = 1.0f;
// The item view's refresh modes around a scene change and the shop.
constexpr int kRefreshEnterScene = 0, kRefreshBackToMenu = 1, kRefreshBeforeShop = 6, kRefreshAfterShop = 7;
// How far the next-level button rises above the banner, in button heights; the strips behind the buttons
// reach past both edges of the window.
constexpr float kNextButtonRise = 0.55f;
constexpr float kStripWidth = 1.25f, kStripHeight = 1.1f;
// The large share button and the link button sit this many of their heights below the back button.
constexpr float kBelowBackButton = 0.65f;

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

std::uint8_t byteOpacity(int value) {
    // Settings give these on the 0 to 255 scale; anything else is cut to its low byte.
    return static_cast<std::uint8_t>(value);
}

std::string imagePath(const std::string& name) {
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) logWarning("level: the picture {} is missing", file);
    // A missing picture still yields its bare file name, so the caller has a name to pass on in
    // either case.
    return path.value_or(file);
}

// A level-complete button: the image tinted, darker when pressed.
MenuItemSprite* completeButton(const std::string& image, Color3B tint, const std::string& caption, Color3B captionColor,
                               float size, MenuItem::Callback callback) {
    MenuItemSprite* button = ZUBButton::createWithCaption(
        imagePath(image), tint, caption, ZUBUtils::getDefaultFontName(), captionColor, size, std::move(callback));
    ZUBUtils::makeButtonPressedDarker(button);
    return button;
}

// A setting whose default names a variable: the default's variables are filled from the settings as a value's
// are, so that no marks ever reach the screen.
std::string withVariables(const ZUBSettings& s, const char* key, const char* def) {
    std::string value = s.valueForKey(key);
    // An empty value counts as not given, so a setting can't blank the text this way.
    if (!value.empty()) return value;
    // The table is used directly here, so the settings' lock is held until the finished string has
    // been made.
    std::lock_guard guard(ZUBSettings::lock());
    return framework::SettingsLookup(s.table()).replaceVariables(def);
}

}  // namespace

LevelScreen::LevelScreen(LevelStyle style) : style_(std::move(style)) {}

LevelScreen::~LevelScreen() {
    // A screen that goes without leaving by its own ways must not be told the social network's results.
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    // Another screen may have made itself the delegate by now, since the next scene is built while
    // this one still exists. Its registration must stay.
    if (facebook->delegate() == static_cast<ZUBFacebookProtocol*>(this)) facebook->setDelegate(nullptr);
}

// Puts the state back to its start and takes the measures that the later stages of init rely on.
// If Layer::init fails, nothing else is touched.
bool LevelScreen::initFrame() {
    if (!Layer::init()) return false;
    completed_ = false;
    largeShareScale_ = 1;
    loginPending_ = false;
    stepSoundId_ = 0;
    SharedZUBAudioManager()->preloadSoundEffects();
    window_ = Director::shared().winSize();
    // Whole units: the cast drops the fraction, so 767.5 becomes 767.
    smallerSide_ = static_cast<int>(std::min(window_.width, window_.height));
    largerSide_ = static_cast<int>(std::max(window_.width, window_.height));
    bannerHeight_ = ZUBAds::sharedZUBAds()->bannerheight();
    // The centre of the area above the banner: a height of 1200 and a banner of 100 give y = 100 +
    // 550 = 650.
    centre_ = Vec2(window_.width / 2, bannerHeight_ + (window_.height - bannerHeight_) / 2);
    return true;
}

bool LevelScreen::init() {
    if (!initFrame()) return false;
    // Comes first because it fills progress_ and facebookActive_, on which the next-level and
    // share buttons depend.
    loadInfo();
    preloadSounds();
    loadBackground();
    animateBackground();
    loadCoinsMenu();
    initButtons();
    buildLevel();
    // initFrame set completed_ to false, so it is true here only if one of the stages since then
    // marked the level as solved. The button hangs on the top bar, which is why it waits until
    // after initButtons.
    if (completed_) showNextLevelButton();
    return true;
}

void LevelScreen::loadInfo() {
    // The style's prefix selects which solved-level setting applies, so different kinds of level
    // can differ in whether a solved level opens afresh.
    progress_ = LevelProgress::read(style_.prefix);
    facebookActive_ = settings().boolForKey("FACEBOOK_IS_ACTIVE", false);
    // Registered only when the network is active; the destructor gives the place up again if this
    // screen still holds it.
    if (facebookActive_) ZUBFacebook::sharedZUBFacebook()->setDelegate(this);
}

ChromeStyle LevelScreen::chromeStyle() const {
    ChromeStyle style;
    style.root = settings().isRoot();
    style.row = ChromeStyle::Row::Level;
    style.shop = ChromeStyle::Shop::LeftThenScaled;
    style.social = ChromeStyle::Social::Share;
    return style;
}

void LevelScreen::initButtons() {
    chrome = chromeStyle();
    ScreenChrome::initButtons();
}

void LevelScreen::showMenu() {
    if (itemView_) itemView_->runAction(fadeTo(kMenuFadeDuration, 255));
    fadeInChrome(kMenuFadeDuration);
    // Touches wait as long as the fade lasts, so nothing reacts before it can be fully seen.
    enableTouchesAfter(kMenuFadeDuration);
}

void LevelScreen::refreshCoins() {
    if (!coins_) return;
    coins_->refresh();
    // The shop button is placed relative to the counter, so it is placed again after the counter
    // has been refreshed.
    placeShopLeftOfCounter();
}

void LevelScreen::enableTouches() {
    // A tool at work or a popup on screen keeps touches off until it is done or answered.
    if (toolRunning() || ZUBPopUp::activeSessions() > 0) return;
    setTouchEnabled(true);
    // Screens whose style doesn't ask for it get no key input from here, although disableTouches
    // switches it off for all of them.
    if (style_.backKeyWithTouches) setKeypadEnabled(true);
    if (itemView_) itemView_->setIsEnabled(true);
    if (coins_) coins_->setEnabled(true);
    if (backButton()) backButton()->setEnabled(true);
    // A solved level keeps its tools off, while the back button, coins and item view still come
    // on.
    if (!completed_) enableTools();
}

// Unlike enableTouches this has no conditions. Since enableTouches may return early, whoever ends
// a tool or answers a popup has to call it again, or the screen stays without input.
void LevelScreen::disableTouches() {
    if (backButton()) backButton()->setEnabled(false);
    disableTools();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (itemView_) itemView_->setIsEnabled(false);
    if (coins_) coins_->setEnabled(false);
}

void LevelScreen::stopStepSound() {
    // 0 or less stands for no sound playing. The id is cleared after stopping, so a second call
    // does nothing.
    if (stepSoundId_ <= 0) return;
    SharedZUBAudioManager()->stopSoundEffect(stepSoundId_);
    stepSoundId_ = 0;
}

Scene* LevelScreen::menuScene() {
    // The menu screen itself, whatever the app's type opens in its place.
    const auto& screens = framework::Hooks::shared().screens;
    const auto it = screens.find({ZUBFilesListManager::kMenu, "*"});
    // The entry may exist without a function, so both are tested. Null tells goToMenu to undo its
    // change of the path.
    Scene* scene = it != screens.end() && it->second ? it->second() : nullptr;
    if (!scene) logWarning("level: there is no menu screen to go back to");
    return scene;
}

// Goes up by the given number of keys, or fewer if the path runs out. False means that no menu
// could be made and that the path and the running scene are as before.
bool LevelScreen::goToMenu(int keys) {
    ZUBSettings& s = settings();
    std::vector<std::string> removed;
    for (int i = 0; i < keys && !s.getCurrentItemTree().empty(); ++i) {
        // Keys are collected from the end: leaving A, B, C by two gives {C, B}. Walking that list
        // backwards on failure adds B and then C, which restores the order.
        removed.push_back(s.getCurrentItemTree().back());
        s.removeLastkeyitem();
    }
    Scene* menu = menuScene();
    if (!menu) {
        for (auto key = removed.rbegin(); key != removed.rend(); ++key) s.addkeyitem(*key);
        return false;
    }
    // The sound stops only when the change of screen is certain; after a failure it plays on.
    stopStepSound();
    Director::shared().replaceScene(SlideTransition::create(kLeaveDuration, menu, SlideFrom::Top));
    return true;
}

bool LevelScreen::goToNextLevel() {
    ZUBSettings& s = settings();
    if (!progress_.selection() || s.getCurrentItemTree().empty()) {
        logWarning("level: no level to go on from");
        return false;
    }
    // What this screen must do before it goes is handed over as a function, and enterNextLevel
    // decides from there. A null scene means that this screen stays.
    Scene* scene = enterNextLevel(progress_, "level", [this] {
        beforeLeaveLayer();
        stopStepSound();
    });
    if (!scene) {
        // The screen goes on after a failed entry, so it takes its place as delegate again in case
        // that was given up on the way.
        if (facebookActive_) ZUBFacebook::sharedZUBFacebook()->setDelegate(this);
        return false;
    }
    if (style_.nextLevelEntry == LevelStyle::NextLevelEntry::CrossFade)
        Director::shared().replaceScene(CrossFadeTransition::create(kLeaveDuration, scene));
    else
        Director::shared().replaceScene(SlideTransition::create(kLeaveDuration, scene, SlideFrom::Right));
    return true;
}

void LevelScreen::btnBackCallBack(MenuItem*) {
    disableTouches();
    // Stored before goToMenu shortens the path, while the level is still the current item.
    if (itemView_) ZUBDataManager::SharedZUBDataManager()->saveSelection(itemView_->getSelectionIdx());
    // If there is no menu the player stays here, so the touches switched off above have to come
    // back.
    if (!goToMenu(1)) {
        enableTouches();
        return;
    }
    // This screen is still visible while the menu slides in, so the item view gets the same
    // duration as the transition.
    if (itemView_) itemView_->refresh(kLeaveDuration, kRefreshBackToMenu);
}

void LevelScreen::btnGotoNextLevel(MenuItem*) {
    // With First the ad call comes before any test, so it also happens on the last level or when
    // the next one can't be entered. With AfterLeaving, below, it happens only once the next scene
    // has been started.
    if (style_.nextLevelVideo == LevelStyle::NextLevelVideo::First)
        ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
    if (!progress_.hasNext()) {
        // The last level of the item: back past the item to the menu that lists it.
        stopStepSound();
        disableTouches();
        // Two keys go, the level and the item that holds it: from ITEM1, ITEM4, ITEM2 the player
        // returns to ITEM1.
        if (!goToMenu(2)) enableTouches();
        return;
    }
    // Without a selection hasNext is still true, but there is no place to count on from.
    if (!progress_.selection()) return;
    // Touches are switched off only after this has succeeded, so a failure leaves the screen
    // usable without further steps.
    if (!goToNextLevel()) return;
    if (itemView_) itemView_->refresh(kLeaveDuration, kRefreshEnterScene);
    disableTouches();
    if (style_.nextLevelVideo == LevelStyle::NextLevelVideo::AfterLeaving)
        ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
}

void LevelScreen::btnItemLink(MenuItem*) {
    const std::string link = settings().menuValueForKey(ZUBSettings::platformKey("LINK"));
    if (!link.empty()) SharedZUBLinkManager()->openURL(link);
}

void LevelScreen::CallBackZUBPopup(int popupId, int button) {
    // Done before the answer is handled, so that an answer which starts a tool or opens another
    // popup can switch touches off again and have that last.
    enableTouches();
    // The chrome gets the first look, then the coin dialog is handled, and what remains goes to
    // answerPopup.
    if (answerChromePopup(popupId, button)) return;
    if (popupId == kPopupNotEnoughCoins) {
        // OK has the same effect as a press on the coin counter; without a counter the dialog just
        // closes.
        if (button == ZUBPopUp::kButtonOK && coins_) coins_->btnCallBack(nullptr);
        return;
    }
    answerPopup(popupId, button);
}

void LevelScreen::CallBackZUBCoinsBeforeEnteringStore() {
    // The change made here for the shop is matched by the second refresh in
    // CallBackZUBCoinsAfterExitingStore.
    if (itemView_) itemView_->refresh(0, kRefreshBeforeShop);
}

void LevelScreen::CallBackZUBCoinsBeforeExitingStore() {
    refreshCoins();
}

void LevelScreen::CallBackZUBCoinsAfterExitingStore() {
    if (itemView_) itemView_->refresh(0, kRefreshAfterShop);
}

bool LevelScreen::payPendingPrice() {
    // Having exactly the price is enough: 50 coins pay for 50.
    if (pendingPrice_ > ZUBCoins::getCoinsAmount()) {
        showNotEnoughCoinsDialog();
        return false;
    }
    // Without a counter nothing is taken and the answer is false, in this case without a dialog.
    return coins_ && coins_->reduceAmount(pendingPrice_);
}

void LevelScreen::showNotEnoughCoinsDialog() {
    // Touches stay off while the question is on screen; CallBackZUBPopup brings them back with the
    // answer.
    disableTouches();
    const ZUBSettings& s = settings();
    ZUBPopUp::showPopup(kPopupNotEnoughCoins, this, {57, 128, 222},
                        s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_TITLE", "Not enought coins"),
                        s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_BODY",
                                      "You don't have enough\ncoins to buy this item.\n\ndo you want to get\nmore "
                                      "coins now?"),
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignLeft);
}

bool LevelScreen::isLevelCompleted() {
    // Reports the stored mark and leaves completed_ alone, so asking does not by itself turn the
    // screen into a solved one.
    return progress_.isLevelCompleted();
}

void LevelScreen::setIsLevelComplete() {
    progress_.setIsLevelComplete();
    // From here on enableTouches leaves the tools off.
    completed_ = true;
}

Sprite* LevelScreen::addStrip(Color3B color, float height, Vec2 at) {
    Sprite* strip = Sprite::create("pixel.png");
    const Size pixel = strip->contentSize();
    // Dividing by the picture's size makes the result independent of it: for a window 800 wide and
    // a picture 2 wide the scale is 500, so the strip is 1000 wide. An empty picture is left
    // unscaled, as it would mean a division by zero.
    if (pixel.width > 0 && pixel.height > 0) {
        strip->setScaleX(kStripWidth * window_.width / pixel.width);
        strip->setScaleY(kStripHeight * height / pixel.height);
    }
    strip->setColor(color);
    // Strips start out invisible, and the caller fades them to the opacity it wants.
    strip->setOpacity(0);
    strip->setPosition(at);
    addChild(strip);
    return strip;
}

void LevelScreen::showNextLevelButton() {
    // The button is made once, so both init and showLevelCompleteButtons may ask for it.
    if (!progress_.selection() || nextButton_) return;
    if (!topMenu_) {
        logWarning("level: the next-level button needs the top bar");
        return;
    }
    const ZUBSettings& s = settings();
    const bool last = !progress_.hasNext();
    // After the last level of an item each key may be given again for the theme's end.
    auto text = [&](const char* level, const char* theme, const char* def) {
        // The level's value doubles as the default for the theme's: with "Next" for the level and
        // nothing for the theme, the last level also shows "Next". The two helpers below work the
        // same way.
        const std::string value = s.valueForKey(key(level), def);
        return last ? s.valueForKey(key(theme), value) : value;
    };
    auto colour = [&](const char* level, const char* theme, Color3B def) {
        const Color3B value = s.colorForKey(key(level), def);
        return last ? s.colorForKey(key(theme), value) : value;
    };
    auto number = [&](const char* level, const char* theme, int def) {
        const int value = s.integerForKey(key(level), def);
        return last ? s.integerForKey(key(theme), value) : value;
    };
    // One duration for the button and its strip, so that they arrive together.
    const float d = s.floatForKey(key("ANSWER_SOLVED_ANIMATION_DURATION"), 0.5f);
    const std::string image =
        text("BUTTON_NEXT_LEVEL_IMAGE_FILENAME", "BUTTON_NEXT_THENE_IMAGE_FILENAME", "btn_next_level");
    const Color3B imageColour = colour("BUTTON_NEXT_LEVEL_IMAGE_COLOR", "BUTTON_NEXT_THEME_IMAGE_COLOR", {255, 255, 0});
    const std::string caption = text("BUTTON_NEXT_LEVEL_TEXT", "BUTTON_NEXT_THEME_TEXT", "");
    const Color3B captionColour = colour("BUTTON_NEXT_LEVEL_TEXT_COLOR", "BUTTON_NEXT_THEME_TEXT_COLOR", {0, 0, 80});
    const Color3B stripColour =
        colour("BUTTON_NEXT_LEVEL_BACKGROUND_COLOR", "BUTTON_NEXT_THEME_BACKGROUND_COLOR", {255, 255, 0});
    const std::uint8_t stripOpacity =
        byteOpacity(number("BUTTON_NEXT_LEVEL_BACKGROUND_OPACITY", "BUTTON_NEXT_THEME_BACKGROUND_OPACITY", 0));

    nextButton_ = completeButton(image, imageColour, caption, captionColour, 0.5f,
                                 [this](MenuItem* sender) { btnGotoNextLevel(sender); });
    const Size content = nextButton_->contentSize();
    if (!caption.empty()) {
        Label* label = Label::create(caption, ZUBUtils::getDefaultFontName(), content.height / 2);
        label->setColor(captionColour);
        label->setPosition(content.width / 2, content.height / 2);
        nextButton_->addChild(label, 1);
    }
    topMenu_->addChild(nextButton_);

    const float height = nextButton_->boundingBox().size.height;
    // With a banner of 50 and a button 100 high the centre rests at 50 + 55 = 105, which leaves 5
    // between the banner and the button's lower edge.
    const Vec2 rest(window_.width / 2, bannerHeight_ + kNextButtonRise * height);
    // Starts just under the window's lower edge and rises from there.
    nextButton_->setPosition(window_.width / 2, -height / 2);
    nextButton_->runAction(moveTo(d, rest));

    nextStrip_ = addStrip(stripColour, height, {0, rest.y});
    // The strip's scaled width is known only after addStrip, so it is moved out past the left edge
    // in a second step. It slides in from the side while the button rises.
    nextStrip_->setPosition(-nextStrip_->boundingBox().size.width / 2, rest.y);
    nextStrip_->runAction(together(fadeTo(d, stripOpacity), moveTo(d, rest)));
    // The strip was added after the top bar; ordering the bar again brings the button back in
    // front of it.
    reorderChild(topMenu_, 0);
}

void LevelScreen::showLevelCompleteButtons() {
    const ZUBSettings& s = settings();
    const float d = s.floatForKey(key("ANSWER_SOLVED_ANIMATION_DURATION"), 0.5f);
    const std::string link = s.menuValueForKey(ZUBSettings::platformKey("LINK"));
    showNextLevelButton();
    if (topMenu_) {
        // The share button goes first, because addLinkButton takes its position and scale from it.
        if (facebookActive_) addLargeShareButton(d, link);
        if (!link.empty()) addLinkButton(d, link);
    }
    if (coins_) {
        // These reorderings run from back to front: the counter comes over the new strips, then
        // the top bar, then the flying coins.
        reorderChild(coins_, 0);
        coins_->setEnabled(true);
    }
    if (topMenu_) reorderChild(topMenu_, 0);
    if (backButton()) backButton()->setEnabled(true);
    // The reward's coins still fly into the counter over everything.
    const std::vector<Node*> children = this->children();
    // The loop walks a copy, since reordering changes the list of children itself.
    for (Node* child : children)
        if (child->tag() == kFlyingCoinTag) reorderChild(child, 0);
}

namespace {
// Below the back button by a share of the given height; from the window's top when there is no back button.
float belowBackButton(MenuItemSprite* back, float windowHeight, float height) {
    // For a back button at y 900 and 100 high the lower edge is 850. A button 80 high is then
    // centred at 850 - 52 = 798, which leaves a gap of 12.
    const float bottom = back ? back->position().y - back->boundingBox().size.height / 2 : windowHeight;
    return bottom - kBelowBackButton * height;
}
}  // namespace

void LevelScreen::addLargeShareButton(float d, const std::string& link) {
    if (largeShare_) return;
    const ZUBSettings& s = settings();
    const float scale = s.floatForKey("FACEBOOK_BUTTON_BIG_POST_IMAGE_SCALE", 1.0f);
    // Kept in the object as the amount promised by the caption; below 1 the caption without a
    // reward is used.
    shareReward_ = ZUBFacebook::sharedZUBFacebook()->getAvailableRewardsAmount();
    const std::string text =
        shareReward_ >= 1 ? withVariables(s, "FACEBOOK_BUTTON_BIG_POST_REWARD_TEXT",
                                          "Share with friends get @@QFACEBOOK_POST_REWARD_COINS_AMOUNT@@ FREE Coins")
                          : s.valueForKey("FACEBOOK_BUTTON_BIG_POST_TEXT", "Share with friends on");
    const Color3B stripColour = s.colorForKey("FACEBOOK_BUTTON_BIG_POST_BACKGROUND_COLOR", {255, 255, 0});
    // The opacity comes from the next-level button's key, so both strips follow one setting.
    const std::uint8_t stripOpacity = byteOpacity(s.integerForKey(key("BUTTON_NEXT_LEVEL_BACKGROUND_OPACITY"), 0));

    largeShare_ = completeButton(s.valueForKey("FACEBOOK_BUTTON_BIG_POST_IMAGE_FILENAME", "btn_big_facebook_post"),
                                 s.colorForKey("FACEBOOK_BUTTON_BIG_POST_IMAGE_COLOR", Color3B::white()), "",
                                 Color3B::white(), 0, [this](MenuItem* sender) { btnFacebookPost(sender); });
    largeShare_->setScale(scale);
    // Remembered for two later uses: the link button grows to this scale, and retireShareButtons
    // returns to it from the middle of a swell.
    largeShareScale_ = scale;
    // Measured after scaling, because the start and end positions depend on the size seen on
    // screen.
    const Size box = largeShare_->boundingBox().size;
    const float y = belowBackButton(backButton(), window_.height, box.height);
    largeShare_->setPosition(-box.width / 2, y);
    // Centred when it stands alone. With a link button it moves to the left: at a width of 300 its
    // centre is at 165, which leaves a margin of 15.
    const float x = link.empty() ? window_.width / 2 : 0.55f * box.width;
    largeShare_->runAction(moveTo(d, {x, y}));
    topMenu_->addChild(largeShare_);

    const Size content = largeShare_->contentSize();
    largeShareLabel_ = Label::create(text, ZUBUtils::getDefaultFontName(), 0.3f * content.height);
    largeShareLabel_->setColor(s.colorForKey("FACEBOOK_BUTTON_BIG_POST_TEXT_COLOR", Color3B::white()));
    largeShareLabel_->setPosition(content.width / 2, 0.66f * content.height);
    const float labelWidth = largeShareLabel_->contentSize().width;
    // Shrinks a caption that is too long: 720 wide on a button of 400 gives 360 / 720 = 0.5.
    if (labelWidth > 0.9f * content.width) largeShareLabel_->setScale(0.9f * content.width / labelWidth);
    largeShare_->addChild(largeShareLabel_, 1);

    // Added after the top bar, so it lies in front of the button until showLevelCompleteButtons
    // orders the bar again.
    largeShareStrip_ = addStrip(stripColour, box.height, {window_.width / 2, y});
    largeShareStrip_->runAction(fadeTo(d, stripOpacity));

    // Now and then it wiggles and swells, to be noticed.
    largeShare_->runAction(
        repeatForever(sequence(delay(2.5f), together(sequence(rotateTo(0.1f, 5), rotateTo(0.1f, -5), rotateTo(0.1f, 5),
                                                              rotateTo(0.1f, -5), rotateTo(0.1f, 0)),
                                                     sequence(scaleTo(0.2f, 1.2f * scale), scaleTo(0.3f, scale))))));
}

void LevelScreen::addLinkButton(float d, const std::string& /*link*/) {
    if (link_) return;
    const ZUBSettings& s = settings();
    link_ = completeButton(s.valueForKey(key("BUTTON_LINK_IMAGE_FILENAME")),
                           s.colorForKey(key("BUTTON_LINK_IMAGE_COLOR"), Color3B::white()), "", Color3B::white(), 0,
                           [this](MenuItem* sender) { btnItemLink(sender); });
    // Taken before the scale is set to 0 below, after which the box would have no size to place
    // the button by.
    const Size box = link_->boundingBox().size;
    if (largeShare_) {
        // The right margin is 0.05 of the share button's width, the same as that button's margin
        // on the left. Its y can be used while it is still moving, because it travels only
        // sideways.
        link_->setPosition(window_.width - box.width / 2 - 0.05f * largeShare_->boundingBox().size.width,
                           largeShare_->position().y);
    } else {
        link_->setPosition(window_.width / 2, belowBackButton(backButton(), window_.height, box.height));
    }
    link_->setScale(0);
    link_->setOpacity(0);
    // Grows to the share button's scale so that the two match; without a share button that is the
    // 1 set in initFrame.
    link_->runAction(together(scaleTo(d, largeShareScale_), fadeTo(d, 255)));
    link_->runAction(repeatForever(sequence(delay(2.2f), rotateTo(0.09f, 12), rotateTo(0.09f, -12), rotateTo(0.09f, 12),
                                            rotateTo(0.09f, -12), rotateTo(0.09f, 0))));
    topMenu_->addChild(link_);
}

void LevelScreen::retireShareButtons() {
    ScreenChrome::retireShareButtons();
    if (!largeShare_) return;
    // The endless wiggle must stop first, or it would go on changing the rotation and scale. It
    // can stop halfway, so both are set back before the box is measured for the way out.
    largeShare_->stopAllActions();
    largeShare_->setScale(largeShareScale_);
    largeShare_->setRotation(0);
    largeShare_->runAction(
        moveTo(kLeaveDuration, {-largeShare_->boundingBox().size.width / 2, largeShare_->position().y}));
    // It no longer reacts to presses while it slides out. The pointer is kept, so
    // addLargeShareButton won't make a second one.
    largeShare_->setEnabled(false);
    if (largeShareLabel_) largeShareLabel_->runAction(fadeTo(kLeaveDuration, 0));
}
