/*
 * Runs the title screen of an arcade game and the loss cycle around its rounds. initArcade has to
 * come first, since it sets the window size and banner height that the layout reads; loadTitle
 * then builds the nodes out of sight and showGameButtons brings them in, on first entry and again
 * after a lost game is given up. A loss goes from gameFailed through a delayed
 * showGameFailedOffers to a popup, whose answer returns in CallBackZUBPopup and leads to
 * payContinue or giveUp. The pending flag of the offer and offersShown_ carry the state between
 * those calls, also across a visit to the shop.
 */
#include "games/arcade/common/ArcadeScreen.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "framework/app/GameApplication.h"
#include "framework/data/ZUBUserData.h"
#include "framework/routing/ZUBFilesList.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/services/ZUBLinkManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBButton.h"
#include "games/arcade/common/NodeBox.h"
#include "platform/android/QVNGameCenter.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// The shake of a loss: twice up to this scale and back, each way this long.
constexpr float kShakeScale = 1.25f, kShakeStep = 0.075f;
constexpr float kInfoShowDuration = 0.5f, kInfoHideDuration = 0.3f;
constexpr float kMenuFadeDuration = 1.0f;
// The title and play button leave for the middle as a game starts.
constexpr float kAwayMove = 1.5f, kAwayFade = 1.125f, kAwayTurn = 35;
constexpr float kMusicResumeDelay = 0.3f;
constexpr float kScoreLabelFadeOut = 0.3f;
const Color3B kOfferColor(57, 128, 222);
const Color3B kLeaveColor(222, 57, 89);

}  // namespace

ArcadeScreen::ArcadeScreen(ArcadeStyle style) : style_(std::move(style)) {}

ArcadeScreen::~ArcadeScreen() {
    // The game services and the Facebook object are shared and can outlive the screen, so their
    // pointers to it are dropped here. The Facebook delegate is cleared only while it is still
    // this screen, because another one may have taken its place.
    QVNGameCenter::forgetCallback(this);
    ZUBFacebook* facebook = ZUBFacebook::sharedZUBFacebook();
    if (facebook->delegate() == static_cast<ZUBFacebookProtocol*>(this)) facebook->setDelegate(nullptr);
}

bool ArcadeScreen::initArcade() {
    if (!Layer::init()) return false;
    gameButtonsShown_ = false;
    // Has to be cleared before loadBackgroundMusic, which returns at once while the flag is set.
    musicStarted_ = false;
    ZUBLoadOnce::sharedZUBLoadOnce();
    loadBackgroundMusic();
    SharedZUBAudioManager()->preloadSoundEffects();
    window_ = Director::shared().winSize();
    // The layout measures heights from the top of the ad banner, so this value is added to the
    // positions counted from the bottom.
    banner_ = ZUBAds::sharedZUBAds()->bannerheight();
    const ZUBSettings& s = settings();
    offer_.limit = s.integerForKey(key("ALLOW_CONTINUTATION_LIMIT"), 1);
    facebookActive_ = s.boolForKey("FACEBOOK_IS_ACTIVE", false);
    return true;
}

// musicStarted_ stays false when music is switched off or no file is named, and
// playSoundEffectResumeGame then leaves the music alone.
void ArcadeScreen::loadBackgroundMusic() {
    const ZUBSettings& s = settings();
    if (!s.boolForKey("APP_BACKGROUND_MUSIC_ENABLED") || musicStarted_) return;
    const std::string file = s.valueForKey("APP_BACKGROUND_MUSIC_FILENAME");
    if (file.empty()) return;
    ZUBAudioManager* audio = SharedZUBAudioManager();
    audio->playBackgroundMusic(ZUBUtils::getFilePath(file).value_or(file).c_str(),
                               s.boolForKey("APP_BACKGROUND_MUSIC_LOOP", false));
    audio->setBackgroundMusicVolume(s.floatForKey("APP_BACKGROUND_MUSIC_VOLUME", 1));
    musicStarted_ = true;
}

// Callers have to expect an empty result for an unset picture: makeDigits and loadTitle then skip
// the texture cache. When no path is found for the file, its bare name is returned.
std::string ArcadeScreen::imagePath(const std::string& settingName) const {
    const std::string value = settings().valueForKey(key(settingName.c_str()));
    if (value.empty()) {
        logInfo("arcade: no picture is set for {}", key(settingName.c_str()));
        return {};
    }
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

void ArcadeScreen::playSetting(const std::string& name, const std::string& fallback) {
    const std::string file = settings().valueForKey(key(name.c_str()), fallback);
    if (file.empty()) return;
    SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(file).value_or(file).c_str());
}

void ArcadeScreen::playSoundEffectGiftCollect(int gift) {
    // With the prefix "GAMEJB_", gift 3 reads "GAMEJB_GIFT3_COLLECT_SOUND_FILENAME". There is no
    // fallback, so an unset gift is silent.
    playSetting("GIFT" + std::to_string(gift) + "_COLLECT_SOUND_FILENAME", "");
}

void ArcadeScreen::playSoundEffectLetterTouch(bool second) {
    // These keys are read without the game's prefix, so the games share them. Only the first sound
    // has a fallback file; the second is silent when unset.
    const std::string file =
        settings().valueForKey(second ? "QUIZ_LETTERS_TOUCH_SOUND2_FILENAME" : "QUIZ_LETTERS_TOUCH_SOUND1_FILENAME",
                               second ? "" : "letters_touch.mp3");
    if (!file.empty()) SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(file).value_or(file).c_str());
}

void ArcadeScreen::playSoundEffectCoinEarned() {
    const std::string file = settings().valueForKey("QUIZ_ANSWER_SOLVED_REWARD_SOUND_FILENAME", "pickup_coin.mp3");
    if (!file.empty()) SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(file).value_or(file).c_str());
}

void ArcadeScreen::btnItemLink(MenuItem*) {
    const std::string link = settings().menuValueForKey(ZUBSettings::platformKey("LINK"));
    if (!link.empty()) SharedZUBLinkManager()->openURL(link);
}

void ArcadeScreen::provideRewardCoin(int amount) {
    ZUBCoins::provideCoinsNoFlush(amount);
    refreshCoins();
}

void ArcadeScreen::playSoundEffectResumeGame() {
    playSetting("GAME_RESUME_SOUND_FILENAME", "");
    if (musicStarted_)
        runAction(sequence(delay(kMusicResumeDelay), call([] { SharedZUBAudioManager()->resumeBackgroundMusic(); })));
}

void ArcadeScreen::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The flag holds back later calls of this hook, not the entrance itself: giveUp calls
    // showGameButtons directly and replays it.
    if (gameButtonsShown_) return;
    gameButtonsShown_ = true;
    showGameButtons();
}

// Title panel

CharMapLabel* ArcadeScreen::makeDigits(float scale, Color3B color) {
    const std::string font = imagePath("SCORE_FONT_FILENAME");
    Texture* digits = font.empty() ? nullptr : TextureCache::shared().addImage(font);
    // The picture holds ten digits in two rows of five, starting at '0'. One of 320 by 128 pixels
    // gives cells of 64 by 64; the integer division drops a remainder, so a width of 322 gives 64
    // as well.
    const int cellWidth = digits ? digits->pixelWidth() / 5 : 0;
    const int cellHeight = digits ? digits->pixelHeight() / 2 : 0;
    CharMapLabel* label = digits ? CharMapLabel::create("0", digits, cellWidth, cellHeight, '0')
                                 : CharMapLabel::create("0", std::string(), 0, 0, '0');
    label->setScale(scale);
    label->setColor(color);
    return label;
}

// Everything starts out of sight: the play button invisible, the title at scale 0, the score
// transparent and the boxes beside the window. The play button gets no parent here; initButtons
// puts it into the top menu, so that has to run after this method.
void ArcadeScreen::loadTitle() {
    const ZUBSettings& s = settings();
    const std::string playImage = imagePath("BUTTON_PLAY_FILENAME");
    play_ = ZUBButton::create(playImage, playImage, [this](MenuItem*) { playPressed(); });
    ZUBUtils::makeButtonPressedDarker(play_);
    play_->setVisible(false);

    const auto colour = [&](const char* name) {
        return style_.colouredScores ? s.colorForKey(key(name), Color3B::white()) : Color3B::white();
    };
    // The digits are scaled down to half the window's width when their picture is wider.
    const std::string font = imagePath("SCORE_FONT_FILENAME");
    Texture* digits = font.empty() ? nullptr : TextureCache::shared().addImage(font);
    const float fontWidth = digits ? static_cast<float>(digits->pixelWidth()) : 0;
    // In a window 640 wide, a picture of 500 is over the limit of 320 and gets 320 / 500 = 0.64,
    // while one of 300 keeps 1. The labels of the boxes take half of the result, here 0.32.
    const float scale = fontWidth > window_.width / 2 ? 0.5f * window_.width / fontWidth : 1.0f;
    scoreLabel_ = makeDigits(scale, colour("SCORE_TEXT_COLOR"));
    scoreLabel_->setPosition(window_.width / 2, window_.height / 2);
    scoreLabel_->setOpacity(0);
    addChild(scoreLabel_);

    const float playHeight = boxHeight(play_);
    // The label comes in as a reference to the member pointer, so the lambda fills lastLabel_ or
    // bestLabel_ itself. As a child of the box, the label moves along with it.
    const auto makeBox = [&](const char* image, const char* colourKey, float x, CharMapLabel*& label) {
        Sprite* box = Sprite::create(imagePath(image));
        box->setPosition(x, banner_ + 1.6f * playHeight + boxHeight(box) / 2);
        label = makeDigits(scale / 2, colour(colourKey));
        box->addChild(label);
        addChild(box);
        return box;
    };
    // The boxes wait on opposite sides: in a window 640 wide, the last score at x = -3200 and the
    // best at x = 960. showInfoDetails slides them in.
    lastBox_ = makeBox("SCORE_TITLE_FILENAME", "TITLE_SCORE_TEXT_COLOR", -5 * window_.width, lastLabel_);
    bestBox_ = makeBox("BEST_SCORE_TITLE_FILENAME", "TITLE_BEST_SCORE_TEXT_COLOR", 1.5f * window_.width, bestLabel_);
    placeBoxLabel(lastBox_, lastLabel_, scores_.last);
    placeBoxLabel(bestBox_, bestLabel_, scores_.best);

    title_ = Sprite::create(imagePath("TITLE_FILENAME"));
    title_->setPosition(window_.width / 2, window_.height / 2);
    title_->setScale(0);
    title_->setOpacity(0);
    addChild(title_);
}

// Called again whenever the value may have changed, because the centring depends on the number of
// digits. In a box 200 wide, a label of 60 by 40 stands at x = 70 and y = -48, so its top edge is
// 8 below the box.
void ArcadeScreen::placeBoxLabel(Sprite* box, CharMapLabel* label, int value) {
    if (!box || !label) return;
    label->setString(std::to_string(value));
    // A character-map label stands on its bottom-left corner: centred under the middle of its box.
    const float width = boxWidth(label), height = boxHeight(label);
    label->setPosition(box->contentSize().width / 2 - width / 2, -1.2f * height);
}

void ArcadeScreen::showGameButtons() {
    const float d = settings().floatForKey(key("TITLE_ANIMATION_DURATION"), 2);
    if (title_) {
        // The title grows past the window and settles at 55% of its width: for a window of 640 and
        // a title of 400 the scales are 1.92 and then 0.88. A title without width takes scale 1,
        // which avoids a division by zero.
        const float titleWidth = title_->contentSize().width;
        const float large = titleWidth > 0 ? 1.2f * window_.width / titleWidth : 1;
        const float final = titleWidth > 0 ? 0.55f * window_.width / titleWidth : 1;
        // sendTitleAway may still be moving and fading the title; left running, its actions would
        // compete with the entrance for position and opacity.
        title_->stopAllActions();
        const Vec2 top(window_.width / 2, window_.height - 0.84f * title_->contentSize().height * final);
        // Moving after the scaling makes the entrance last 2 * d, 4 seconds at the default of 2;
        // otherwise scaling, move and fade all end together after d.
        if (style_.titleMovesAfterScaling)
            title_->runAction(together(sequence(scaleTo(0.75f * d, large), scaleTo(0.25f * d, final), moveTo(d, top)),
                                       fadeTo(d, 255)));
        else
            title_->runAction(together(sequence(scaleTo(0.75f * d, large), scaleTo(0.25f * d, final)), moveTo(d, top),
                                       fadeTo(d, 255)));
    }
    if (play_) {
        play_->stopAllActions();
        // The button is brought to scale 1 before boxHeight measures it and to 0 only afterwards,
        // so its place comes from the full size whatever an interrupted animation left behind.
        play_->setScale(1);
        play_->setPosition(window_.width / 2, banner_ + 0.6f * boxHeight(play_));
        play_->setScale(0);
        play_->setOpacity(0);
        play_->setRotation(30);
        play_->setVisible(true);
        play_->runAction(together(scaleTo(d, 1), rotateTo(d, 0), fadeTo(d, 255)));
        // Undoes the disabling in sendTitleAway, without which the next game could not be started
        // from here.
        play_->setEnabled(true);
    }
    showInfoDetails();
}

// The texts are refreshed before the boxes slide in, so they show the scores of the game just
// ended. Both boxes use the height of the last score's box. With a window of 640 by 960, no banner
// and boxes of 160 by 80, their centres end at x = 99.2 and 540.8, at y = 328.
void ArcadeScreen::showInfoDetails() {
    placeBoxLabel(lastBox_, lastLabel_, scores_.last);
    placeBoxLabel(bestBox_, bestLabel_, scores_.best);
    const float y = banner_ + 0.3f * window_.height + boxHeight(lastBox_) / 2;
    if (lastBox_)
        lastBox_->runAction(moveTo(kInfoShowDuration, Vec2(boxWidth(lastBox_) / 2 + 0.03f * window_.width, y)));
    if (bestBox_)
        bestBox_->runAction(
            moveTo(kInfoShowDuration, Vec2(window_.width - boxWidth(bestBox_) / 2 - 0.03f * window_.width, y)));
    if (topMenu_) topMenu_->runAction(moveTo(kInfoShowDuration, Vec2(0, 0)));
}

// Sends the boxes half a window beyond the edges, to x = -320 and 960 for a width of 640. Moving
// the top menu takes all its items along, the play button included, until showInfoDetails brings
// it back to (0, 0).
void ArcadeScreen::hideInfoDetails() {
    const float playHeight = play_ ? play_->contentSize().height : 0;
    const auto y = [&](const Sprite* box) { return banner_ + 1.6f * playHeight + boxHeight(box) / 2; };
    if (lastBox_) lastBox_->runAction(moveTo(kInfoHideDuration, Vec2(-window_.width / 2, y(lastBox_))));
    if (bestBox_) bestBox_->runAction(moveTo(kInfoHideDuration, Vec2(1.5f * window_.width, y(bestBox_))));
    if (topMenu_ && style_.hideMovesTopMenu)
        topMenu_->runAction(moveTo(kInfoHideDuration, Vec2(-window_.width, window_.height / 2)));
}

void ArcadeScreen::sendTitleAway() {
    const Vec2 centre(window_.width / 2, window_.height / 2);
    // The fade ends after 1.125 seconds and the move after 1.5, so the title and button have
    // vanished before they meet in the middle.
    if (title_) {
        title_->stopAllActions();
        title_->runAction(together(moveTo(kAwayMove, centre), fadeTo(kAwayFade, 0)));
    }
    if (play_) {
        // Disabled at once, since the button stays on screen while it fades and a second press
        // could start the game again.
        play_->setEnabled(false);
        play_->stopAllActions();
        play_->runAction(together(moveTo(kAwayMove, centre), fadeTo(kAwayFade, 0), rotateTo(kAwayMove, kAwayTurn)));
    }
}

void ArcadeScreen::showMenu() {
    if (topMenu_) reorderChild(topMenu_, topMenu_->zOrder());
    // Touches and fade get the same duration, so the screen starts to react as the top row is
    // fully visible.
    enableTouchesAfter(kMenuFadeDuration);
    fadeInChrome(kMenuFadeDuration);
}

void ArcadeScreen::updateScoreLabel() {
    if (!scoreLabel_) return;
    scoreLabel_->setString(std::to_string(score_));
    // The label stands on its bottom-left corner and widens with its digits, so it is centred anew
    // at each change. In a window of 640 by 960, a label of 90 by 50 goes to x = 275, y = 860,
    // which leaves one label height free above it.
    scoreLabel_->setPosition(window_.width / 2 - boxWidth(scoreLabel_) / 2,
                             window_.height - 2 * boxHeight(scoreLabel_));
}

void ArcadeScreen::addPoint() {
    ++score_;
    // The last score changes in memory only, until updateLastScore stores it, whereas raiseBest
    // writes a beaten best score to the user data at once. Neither is flushed here.
    scores_.last = score_;
    scores_.raiseBest(score_);
    updateScoreLabel();
    playSoundEffectCoinCollect();
}

// The top row

void ArcadeScreen::fillChrome() {
    // Besides shaping the top row, this value keeps enableTouches from switching on the back
    // button at the app's root.
    chrome.root = ZUBSettings::isAppRoot();
    chrome.honourOnlyOnRoot = false;
    chrome.row = ChromeStyle::Row::Guide;
    chrome.shop = ChromeStyle::Shop::LeftThenScaled;
    chrome.social = ChromeStyle::Social::Share;
    chrome.readsFacebookAppId = true;
    chrome.shareTextsFromRoot = true;
    chrome.sharePictureFromRoot = true;
}

void ArcadeScreen::initButtons() {
    fillChrome();
    // The play button comes first in the menu that the chrome fills.
    if (!topMenu_) {
        topMenu_ = Menu::create();
        topMenu_->setPosition(0, 0);
    }
    // The check for a parent keeps a repeated call from adding the button twice.
    if (play_ && !play_->parent()) topMenu_->addItem(play_);
    ScreenChrome::initButtons();
    if (style_.gameServices) addGameServiceButtons();
}

void ArcadeScreen::addGameServiceButtons() {
    const ZUBSettings& s = settings();
    QVNGameCenter* services = QVNGameCenter::GetInstance();
    services->setCallback(this);
    // Remembers that a sign-in has succeeded before. Such a player is signed in again below
    // without asking; anyone else first has to press the leaderboard button.
    gameCenterUsed_ = ZUBUserData::sharedZUBUserData()->getBoolForKey("QVN_GAME_CENTER_USE", false);
    if (s.boolForKey(ZUBSettings::platformKey("GAME_CENTER_ENABLED")) && services->isGameCenterAvailable()) {
        leaderboard_ = AddTopButton(ZUBSettings::platformKey("GAME_CENTER_BUTTON_FILENAME"), "btn_share", true,
                                    [this](MenuItem* sender) { btnGameCenterLeaderboard(sender); });
        leaderboard_->setOpacity(0);
        topMenu_->addItem(leaderboard_);
        if (gameCenterUsed_) services->signIn();
    }
    if (!s.boolForKey("APP_MENU_BUTTON_SHARE_HIDE") && ZUBUtils::isShareDialogAvailable()) {
        share_ = AddTopButton("APP_MENU_BUTTON_SHARE_FILENAME", "btn_share", true,
                              [this](MenuItem* sender) { btnShare(sender); });
        share_->setOpacity(0);
        topMenu_->addItem(share_);
    }
}

void ArcadeScreen::btnShare(MenuItem*) {
    const ZUBSettings& s = settings();
    const std::string link = s.valueForKey(ZUBSettings::platformKey("APP_SHARE_LINK"));
    if (link.empty()) return;
    const std::string image = ZUBUtils::fileImgExt(s.valueForKey("APP_SHARE_IMAGE_FILENAME", "iconshare"));
    ZUBUtils::showShareDialog(s.valueForKey("APP_SHARE_SUBJECT"), s.valueForKey("APP_SHARE_MESSAGE"),
                              ZUBUtils::getFilePath(image).value_or(image), link);
}

// Signed in, the leaderboard opens directly. Otherwise the wish is kept in leaderboardPending_,
// set before signIn so that it is in place however soon the answer comes, and
// callbackGameCenterStatus opens the board.
void ArcadeScreen::btnGameCenterLeaderboard(MenuItem*) {
    if (!leaderboard_) return;
    QVNGameCenter* services = QVNGameCenter::GetInstance();
    if (services->isSignedIn()) {
        services->showLeaderboard(settings().valueForKey(ZUBSettings::platformKey("GAME_CENTER_LEADERBOARD_ID")));
        return;
    }
    leaderboardPending_ = true;
    services->signIn();
}

void ArcadeScreen::callbackGameCenterStatus(int status) {
    QVNGameCenter* services = QVNGameCenter::existingInstance();
    if (status != QVNGameCenter::STATUS_SUCCESS || !services || !services->isSignedIn()) return;
    const std::string board = settings().valueForKey(ZUBSettings::platformKey("GAME_CENTER_LEADERBOARD_ID"));
    if (leaderboardPending_) {
        leaderboardPending_ = false;
        services->showLeaderboard(board);
    }
    // What follows belongs to the first successful sign-in: it is remembered for later starts and
    // the best score so far is submitted. The test for a score above 0 skips an empty record and
    // keeps the cast to an unsigned type exact.
    if (gameCenterUsed_) return;
    gameCenterUsed_ = true;
    ZUBUserData::sharedZUBUserData()->setBoolForKey("QVN_GAME_CENTER_USE", true);
    if (scores_.best > 0) services->submitScoreToLeaderboard(board, static_cast<std::uint64_t>(scores_.best));
}

// Touches

void ArcadeScreen::enableTouches() {
    // While a popup is open the call does nothing, so a delayed enabling cannot wake the screen
    // underneath it.
    if (ZUBPopUp::activeSessions() > 0) return;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    if (coins_) coins_->setEnabled(true);
    if (postButton() && postButton()->isVisible()) postButton()->setEnabled(true);
    if (play_) play_->setEnabled(true);
    if (backButton() && !chrome.root) backButton()->setEnabled(true);
}

void ArcadeScreen::disableTouches() {
    if (backButton()) backButton()->setEnabled(false);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    if (coins_) coins_->setEnabled(false);
    if (play_) play_->setEnabled(false);
    if (postButton() && postButton()->isVisible()) postButton()->setEnabled(false);
}

void ArcadeScreen::btnBackCallBack(MenuItem*) {
    // Touches stay off until the answer arrives; CallBackZUBPopup switches them on again for
    // either button.
    disableTouches();
    ZUBPopUp::showPopup(kPopupLeave, this, settings().colorForKey("APP_MENU_BUTTON_CLOSE_APP_COLOR", kLeaveColor),
                        "Close Application", "Do you want to\nclose the application?", ZUBPopUp::kButtonsBoth,
                        ZUBPopUp::kAlignCentre);
}

void ArcadeScreen::leave() {
    if (ZUBSettings::isAppRoot()) {
        ZUBUtils::closeApp();
        return;
    }
    // For a sub-app, the layer gets its chance to tidy up before the way out begins, and touches
    // go off so that nothing more is pressed during it.
    beforeLeaveLayer();
    ZUBFilesListManager::SharedZUBFilesListManager()->leaveSubApp();
    disableTouches();
}

// The loss and its offers

void ContinueOffer::setPrice(int fromSettings) {
    if (fromSettings < 0) logWarning("arcade: a continue price of {} is taken as 0", fromSettings);
    price = std::max(0, fromSettings);
}

bool ContinueOffer::pay(ZUBCoins* coins, const std::function<void()>& notEnoughCoins) {
    // An offer already paid or refused is no longer pending, so a second answer cannot take the
    // price twice.
    if (!pending) return false;
    if (ZUBCoins::getCoinsAmount() < price) {
        notEnoughCoins();
        return false;
    }
    if (!coins || !coins->reduceAmount(price)) return false;
    // Closed only after the coins were taken, so a failed payment leaves the offer open and
    // uncounted. With a limit of 1, used is now 1 and the next loss in the same game goes straight
    // to the game over.
    pending = false;
    ++used;
    return true;
}

void ArcadeScreen::gameFailed() {
    // Two rounds of 0.075 seconds up and 0.075 back make 0.3 seconds. The delay for the offers
    // below starts at the same moment, not after the shake: at the default of 1 second the popup
    // follows 0.7 seconds after the shake ends.
    runAction(repeat(sequence(scaleTo(kShakeStep, kShakeScale), scaleTo(kShakeStep, 1.0f)), 2));
    SharedZUBAudioManager()->pauseBackgroundMusic();
    disableTouches();
    // Read anew at each loss, before the popup that shows the price and the payment that takes it.
    offer_.setPrice(settings().integerForKey(key("CONTINUE_GAME_PRICE"), 1000));
    runAction(sequence(delay(offersDelay()), call([this] { showGameFailedOffers(); })));
}

// Reached by three ways: the delay after a loss, a refused visit to the shop, and the return from
// the shop. offersShown_ is cleared when either loss popup is answered, which lets the later ways
// show the offer again.
void ArcadeScreen::showGameFailedOffers() {
    ZUBUtils::setIsGamePlayOn(false);
    // One loss, one popup: a second request while an offer is on screen is dropped.
    if (offersShown_) return;
    disableTouches();
    offersShown_ = true;
    showLossPopup(this, style_.prefix, offer_, score_);
}

void ArcadeScreen::showLossPopup(Layer* owner, const std::string& prefix, ContinueOffer& offer, int score) {
    const ZUBSettings& s = settings();
    // A static method has no style_ to take the prefix from, so this lambda stands in for the
    // member of the same name.
    const auto key = [&](const char* name) { return prefix + name; };
    // A game without points gets no offer: with limit 1, used 0 and score 0 the game over is
    // shown, with score 5 the continue.
    if (offer.offered(score)) {
        ZUBPopUp::showPopupWithCoins(kPopupContinueOffer, owner, s.colorForKey(key("POPUP_COLOR"), kOfferColor),
                                     s.valueForKey(key("CONTINUE_GAME_TITLE"), "You have failed!"),
                                     s.valueForKey(key("CONTINUE_GAME_MESSAGE"), "Continue your game play\nfor only"),
                                     ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignCentre, offer.price, 1, Vec2(0, 0));
        offer.pending = true;
        return;
    }
    ZUBPopUp::showPopup(kPopupGameOver, owner, s.colorForKey(key("GAME_OVER_POPUP_COLOR"), kOfferColor),
                        s.valueForKey(key("GAME_OVER_TITLE"), "You have failed!"),
                        s.valueForKey(key("GAME_OVER_MESSAGE"), "Game Over"), ZUBPopUp::kButtonsOK,
                        ZUBPopUp::kAlignCentre);
}

void ArcadeScreen::showNotEnoughCoinsDialog() {
    disableTouches();
    showNotEnoughCoinsPopup(this);
}

void ArcadeScreen::showNotEnoughCoinsPopup(Layer* owner) {
    const ZUBSettings& s = settings();
    ZUBPopUp::showPopup(kPopupNotEnoughCoins, owner, kOfferColor,
                        s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_TITLE", "Not enought coins"),
                        s.valueForKey("SHOP_NOT_ENOUGH_COINS_MESSAGE_BODY",
                                      "You don't have enough\ncoins to buy this item.\n\ndo you want to get\nmore "
                                      "coins now?"),
                        ZUBPopUp::kButtonsBoth, ZUBPopUp::kAlignLeft);
}

void ArcadeScreen::payContinue() {
    // Short of coins, pay has already opened the popup about it, and the answer to that popup
    // decides what happens next.
    if (!offer_.pay(coins_, [this] { showNotEnoughCoinsDialog(); })) return;
    playSoundEffectResumeGame();
    continueGame();
}

// Resetting used gives the next game its full number of continues. The flags are cleared before
// giveUpGame, so the game's own part finds the round closed, and the flush comes last, so that it
// also saves what that part stores.
void ArcadeScreen::giveUp() {
    ZUBAds::sharedZUBAds()->displayAdsRewardsOnGamePlay();
    offer_.used = 0;
    offer_.pending = false;
    failed_ = false;
    playing_ = false;
    showGameButtons();
    playGiveUpSound();
    if (scoreLabel_) scoreLabel_->runAction(fadeTo(kScoreLabelFadeOut, 0));
    giveUpGame();
    ZUBUserData::sharedZUBUserData()->flush();
}

void ArcadeScreen::CallBackZUBPopup(int popupId, int button) {
    // Comes before the answers are handled, because some of them open another popup and switch
    // touches off again; enabling afterwards could undo that.
    enableTouches();
    // The chrome sees each answer first; an id it handles does not reach the switch.
    if (answerChromePopup(popupId, button)) return;
    switch (popupId) {
        case kPopupContinueOffer:
            // Cleared before payContinue: when coins are short and the player declines the shop,
            // showGameFailedOffers has to be able to show the offer again.
            offersShown_ = false;
            if (button == ZUBPopUp::kButtonOK)
                payContinue();
            else if (button == ZUBPopUp::kButtonClose)
                giveUp();
            break;
        case kPopupGameOver:
            offersShown_ = false;
            giveUp();
            break;
        case kPopupNotEnoughCoins:
            // Declining the shop returns to the continue offer, which is still pending. Accepting
            // it goes through the coin counter's own handler, and pending stays set for the way
            // back.
            if (button == ZUBPopUp::kButtonClose && offer_.pending)
                showGameFailedOffers();
            else if (coins_)
                coins_->btnCallBack(nullptr);
            break;
        case kPopupLeave:
            if (button == ZUBPopUp::kButtonOK) leave();
            break;
        default: break;
    }
}

void ArcadeScreen::CallBackZUBCoinsBeforeExitingStore() {
    refreshCoins();
    // The offer returns whether or not coins were bought; the player has to accept it again, and
    // nothing is paid automatically.
    if (offer_.pending) showGameFailedOffers();
}
