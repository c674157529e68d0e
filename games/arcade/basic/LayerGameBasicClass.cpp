/*
 * Runs the shared course of an arcade game: a title screen with a play button, the game itself, a
 * failure, then either a continue or a return to the title. Nearly everything is read from the
 * settings once at the start, under a prefix that has to be set before the first lookup. Two flags
 * steer the flow: touches reach the game while it is playing and has not failed. A repeating timer
 * on the layer drives the game's checks, and the score passes through the stored scores before the
 * labels are redrawn.
 */
#include "games/arcade/basic/LayerGameBasicClass.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBRenderTexture.h"
#include "platform/android/QVNGameCenter.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Background pictures are counted up to the first empty key, and never beyond this many.
constexpr int kMostBackgrounds = 100;
// A shake repeated more often than this within its short time would be a blur, and would take the whole
// frame in which it ends.
constexpr int kMostShakes = 100;
constexpr float kTapWindow = 0.3f;
// The fade ends at 1.125 s, three quarters of the way through the 1.5 s move and turn, so the
// button has vanished before it stops turning.
constexpr float kPlayAwayMove = 1.5f, kPlayAwayFade = 1.125f, kPlayAwayTurn = 35;

}  // namespace

LayerGameBasicClass::LayerGameBasicClass()
    : ArcadeScreen({.prefix = {},
                    .colouredScores = true,
                    .moveOldScores = false,
                    .hideMovesTopMenu = true,
                    .gameServices = true,
                    .titleMovesAfterScaling = true}) {}

LayerGameBasicClass::~LayerGameBasicClass() = default;

LayerGameBasicClass* LayerGameBasicClass::create() {
    return make<LayerGameBasicClass>();
}

Scene* LayerGameBasicClass::scene() {
    return sceneWith(create());
}

// A null layer gives an empty scene rather than a null one, so a layer that could not be made does
// not fail here.
Scene* LayerGameBasicClass::sceneWith(LayerGameBasicClass* layer) {
    Scene* scene = Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

// A name that can't be resolved is returned unchanged, which leaves the engine to look it up
// itself.
std::string LayerGameBasicClass::filePath(const std::string& name) {
    return ZUBUtils::getFilePath(name).value_or(name);
}

// Replaces the first %d and no later one: "bird%d.png" with 3 gives "bird3.png". A pattern without
// the marker comes back as it is.
std::string LayerGameBasicClass::numbered(const std::string& pattern, int n) {
    std::string name = pattern;
    const auto at = name.find("%d");
    if (at != std::string::npos) name.replace(at, 2, std::to_string(n));
    return name;
}

// Numbering starts at 1 and must have no gaps: with keys 1, 2 and 4 set the result is 2, and the
// fourth is never reached.
int LayerGameBasicClass::countGameKeys(const std::string& before, const std::string& after, int most) const {
    int count = 0;
    while (count < most && !settings().valueForKey(key((before + std::to_string(count + 1) + after).c_str())).empty())
        ++count;
    return count;
}

// Gives a number from 1 to count, matching keys that are numbered from 1, or 0 when there is
// nothing to choose from. With count 3 and a draw of 0.5 the product 1.5 is cut to 1 and the
// result is 2. The clamp keeps a draw of exactly 1, or a rounding up to it, from giving count + 1.
int LayerGameBasicClass::randomNumber(int count) {
    if (count <= 0) return 0;
    return std::clamp(static_cast<int>(Random::shared().unit() * static_cast<float>(count)) + 1, 1, count);
}

std::string LayerGameBasicClass::gamePicture(const char* name, const char* fallback) const {
    const std::string value = settings().valueForKey(key(name), fallback);
    // An unset picture stays an empty string, so no extension or folder is added to nothing.
    if (value.empty()) return {};
    return filePath(ZUBUtils::fileImgExt(value));
}

void LayerGameBasicClass::playGameSound(const char* name, const char* fallback) {
    playSetting(name, fallback);
}

bool LayerGameBasicClass::init() {
    // Every game key is read under the app type's prefix, so one settings file can hold several games.
    style_.prefix = settings().appTypeKey("");
    backgroundScale_ = 1;
    tapCount_ = 0;
    score_ = 0;
    playing_ = false;
    offer_.pending = false;
    if (!initArcade()) return false;
    preloadSounds();
    // The settings must be loaded before the scenery and title are built: the splash takes its
    // colour from them, and the play button its place.
    loadInfo();
    loadBackground();
    loadTitle();
    logInfo("BUTTON_PLAY_FILENAME: {}", imagePath("BUTTON_PLAY_FILENAME"));
    updateScoreLabel();
    loadCoinsMenu();
    initButtons();
    showMenu();
    checkForRewards();
    enableTouches();
    setCheckGameTimer(kCheckInterval);
    return true;
}

void LayerGameBasicClass::preloadSounds() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    for (const char* name : {"BUTTON_GAME_FAILURE_CRUSH_SOUND_FILENAME", "BUTTON_GAME_FAILURE_COLLISION_SOUND_FILENAME",
                             "BUTTON_GAME_TAP_SOUND_FILENAME", "BUTTON_PLAY_SOUND_FILENAME", "GAME_OVER_SOUND_FILENAME",
                             "GAME_RESUME_SOUND_FILENAME"}) {
        const std::string file = settings().valueForKey(key(name));
        if (!file.empty()) audio->preloadEffect(filePath(file).c_str());
    }
}

// Unlike preloadSounds, each sound here has a fallback file, so an unset key still loads
// something. A game passes its own key and fallback pairs in the argument.
void LayerGameBasicClass::preloadTitleSounds(std::initializer_list<std::pair<const char*, const char*>> more) {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    const auto preload = [&](const char* name, const char* fallback) {
        const std::string file = settings().valueForKey(key(name), fallback);
        if (!file.empty()) audio->preloadEffect(filePath(file).c_str());
    };
    preload("PLAY_BUTTON_SOUND_FILENAME", "play.mp3");
    preload("COIN_COLLECT_SOUND_FILENAME", "pickup_coin.mp3");
    preload("TOUCH_SOUND_FILENAME", "fly.mp3");
    for (const auto& [name, fallback] : more) preload(name, fallback);
}

void LayerGameBasicClass::loadInfo() {
    const ZUBSettings& s = settings();
    loadScores();
    // The setting is a fraction of the window height, so the pace looks alike on all screens: 0.3
    // on a height of 1920 gives 576. The base value keeps the starting speed when the current one
    // changes.
    speed_ = baseSpeed_ = s.floatForKey(key("SPEED"), 0.3f) * window_.height;
    tapAnywhereToPlay_ = s.boolForKey(key("TAP_ANYWHERE_TO_PLAY"));
    offer_.limit = s.integerForKey(key("ALLOW_CONTINUTATION_LIMIT"), 1);
    splashEnabled_ = s.boolForKey(key("FAILURE_SPLASH_SCREEN_ENABLED"));
    splashColor_ = s.colorForKey(key("FAILURE_SPLASH_SCREEN_COLOR"), Color3B::white());
    splashFadeIn_ = s.floatForKey(key("FAILURE_SPLASH_SCREEN_FADE_IN_DURATION"), 0);
    splashDelay_ = s.floatForKey(key("FAILURE_SPLASH_SCREEN_DELAY_DURATION"), 0);
    splashFadeOut_ = s.floatForKey(key("FAILURE_SPLASH_SCREEN_FADE_OUT_DURATION"), 0.3f);
    shakeEnabled_ = s.boolForKey(key("FAILURE_SHAKE_SCREEN_ENABLED"));
    shakeScale_ = s.floatForKey(key("SHAKE_SCREEN_DELTA_SCALE"), 1.25f);
    shakeDuration_ = s.floatForKey(key("SHAKE_SCREEN_DURATION"), 0.3f);
    // Zero is a valid value and means no shake; shakeScreen returns on it before dividing by the
    // count.
    shakeRepeat_ = std::clamp(s.integerForKey(key("SHAKE_SCREEN_REPEAT_TIMES"), 2), 0, kMostShakes);
    playX_ = s.floatForKey(key("BUTTON_PLAY_POSITION_X"), 0.5f);
    playY_ = s.floatForKey(key("BUTTON_PLAY_POSITION_Y"), 0.5f);
    gameServicesEnabled_ = s.boolForKey(ZUBSettings::platformKey("GAME_CENTER_ENABLED"));
    leaderboardId_ = s.valueForKey(ZUBSettings::platformKey("GAME_CENTER_LEADERBOARD_ID"));
}

// The scenery

void LayerGameBasicClass::changeBackground() {
    const int count = countGameKeys("BACKGROUND", "_IMAGE_FILENAME", kMostBackgrounds);
    backgroundCount_ = count;
    if (count == 0) {
        // Without a background the game plays over the window's clear colour.
        logInfo("{}: no background picture is set", screenName());
        if (!background_) {
            // The empty sprite keeps the pointer valid, so loadBackground can read its size and
            // place it without a special case.
            background_ = Sprite::create();
            addChild(background_);
        }
        return;
    }
    const int k = randomNumber(count);
    const std::string image = gamePicture(("BACKGROUND" + std::to_string(k) + "_IMAGE_FILENAME").c_str());
    // A later call swaps the picture on the existing node, which keeps the place and scale that
    // loadBackground gave it.
    if (background_) {
        if (Texture* texture = TextureCache::shared().addImage(image)) background_->setTexture(texture);
        background_->setPictureName(Sprite::pictureNameOf(image));
        return;
    }
    background_ = Sprite::create(image);
    addChild(background_);
}

void LayerGameBasicClass::loadBackground() {
    const float w = window_.width, h = window_.height;
    // Clearing the pointer makes changeBackground create and add a new node instead of changing
    // the texture of an earlier one.
    background_ = nullptr;
    changeBackground();
    // The background covers the window, and the game's sprites take its scale.
    const Size picture = background_->contentSize();
    // Fits the width first, then switches to the height if a strip would stay bare. A 640 by 960
    // picture in a 1080 by 1920 window starts at 1.6875, which is 1620 high, so the scale becomes
    // 2 and the sides overhang. A picture without a size keeps scale 1.
    float scale = picture.width > 0 ? w / picture.width : 1;
    if (picture.height > 0 && picture.height * scale < h) scale = h / picture.height;
    background_->setScale(scale);
    background_->setPosition(w / 2, h / 2);
    backgroundScale_ = scale;

    splash_ = Sprite::create(filePath("pixel.png"));
    splash_->setColor(splashColor_);
    // The scale is the window size itself, which fills the window exactly when the picture
    // measures 1 by 1.
    splash_->setScaleX(w);
    splash_->setScaleY(h);
    splash_->setPosition(w / 2, h / 2);
    splash_->setVisible(false);
    addChild(splash_);
}

// The title

void LayerGameBasicClass::placePlayButton() {
    if (play_) play_->setPosition(window_.width * playX_, window_.height * playY_);
}

void LayerGameBasicClass::onEnterTransitionDidFinish() {
    ArcadeScreen::onEnterTransitionDidFinish();
    placePlayButton();
}

void LayerGameBasicClass::updateScoreLabel() {
    ArcadeScreen::updateScoreLabel();
}

// The base fills the chrome first and these values then replace its own. The two menu keys are
// read without the game's prefix, so they hold for the whole app.
void LayerGameBasicClass::fillChrome() {
    ArcadeScreen::fillChrome();
    const ZUBSettings& s = settings();
    chrome.honourOnlyOnRoot = true;
    chrome.hideShop = !chrome.root && s.boolForKey("APP_MENU_BUTTON_SHOP_ONLY_ON_MAIN_MENU");
    chrome.shop = ChromeStyle::Shop::ScaledThenLeft;
    chrome.buttonScale = s.floatForKey("APP_MENU_BUTTONS_SCALE", 1);
}

// A game

void LayerGameBasicClass::setCheckGameTimer(float interval) {
    // Removing the earlier timer by its tag lets this be called again with a new interval without
    // two timers running checkGame side by side. The delay comes first, so the first check falls
    // one interval after the call.
    stopActionByTag(kCheckGameTag);
    Action* check = runAction(repeatForever(sequence(delay(interval), call([this] { checkGame(); }))));
    check->setTag(kCheckGameTag);
}

void LayerGameBasicClass::initGameData() {
    ZUBRenderTexture::sharedZUBRenderTexture()->refreshRenderTexture();
}

// The menu item is not used, so touchesEnded can start a game through the same path. Level, score
// and used continues start from zero here, which is what sets a new game apart from
// continueGamePlay.
void LayerGameBasicClass::playButton(MenuItem*) {
    level_ = 0;
    changeBackground();
    playSoundEffectButtonPlay();
    ZUBUtils::setIsGamePlayOn(true);
    initGameData();
    startLevel();
    offer_.used = 0;
    playing_ = true;
    failed_ = false;
    sendTitleAway();
    if (play_) {
        // The play button fades and turns where it stands.
        const Vec2 place(window_.width * playX_, window_.height * playY_);
        // Whatever still runs on the button is stopped first, or it would compete with the move,
        // fade and turn.
        play_->stopAllActions();
        play_->runAction(
            together(moveTo(kPlayAwayMove, place), fadeTo(kPlayAwayFade, 0), rotateTo(kPlayAwayMove, kPlayAwayTurn)));
    }
    score_ = 0;
    updateScoreLabel();
    hideInfoDetails();
}

// Picks the game up again with score, level and used continues untouched. The game receives phase
// 3 with no touches, so a handler must not read a first touch in that phase.
void LayerGameBasicClass::continueGamePlay() {
    initGameData();
    handleGamePlayTouches({}, 3);
    startLevel();
}

void LayerGameBasicClass::increaseScore() {
    ++score_;
    scores_.last = score_;
    playsoundeffectScoreCollect();
    scores_.raiseBest(score_);
    updateScoreLabel();
}

// The phases are 0 for began, 1 for moved, 2 for ended and 3 for a continued game. Nothing happens
// here by default.
void LayerGameBasicClass::handleGamePlayTouches(const std::vector<Touch*>&, int) {}

void LayerGameBasicClass::touchesBegan(const std::vector<Touch*>& touches) {
    // Counted before the check on play, because touchesEnded needs a count of at least 1 to start
    // a game from the title.
    ++tapCount_;
    if (!playing_ || failed_) return;
    handleGamePlayTouches(touches, 0);
    // Each new touch restarts the window, so the count falls to 0 once 0.3 s pass without another:
    // taps at 0, 0.2 and 0.4 s count as three, and the reset comes at 0.7 s.
    stopActionByTag(kTapWindowTag);
    Action* window = runAction(sequence(delay(kTapWindow), call([this] { tapCount_ = 0; })));
    window->setTag(kTapWindowTag);
}

void LayerGameBasicClass::touchesMoved(const std::vector<Touch*>& touches) {
    if (playing_ && !failed_) handleGamePlayTouches(touches, 1);
}

void LayerGameBasicClass::touchesEnded(const std::vector<Touch*>& touches) {
    if (tapAnywhereToPlay_ && tapCount_ >= 1 && !playing_ && play_ && play_->isEnabled()) {
        playButton(play_);
        // Returning here keeps the lift that started the game from also reaching it as a play
        // touch.
        return;
    }
    if (playing_ && !failed_) handleGamePlayTouches(touches, 2);
}

// The failure

void LayerGameBasicClass::gameFailed() {
    failed_ = true;
    SharedZUBAudioManager()->pauseBackgroundMusic();
    disableTouches();
    offer_.setPrice(settings().integerForKey(key("CONTINUE_GAME_PRICE"), 1000));
    // The test for a positive score also keeps the cast to an unsigned type from turning a
    // negative value into a huge one.
    if (gameServicesEnabled_ && score_ > 0)
        QVNGameCenter::GetInstance()->submitScoreToLeaderboard(leaderboardId_, static_cast<std::uint64_t>(score_));
}

void LayerGameBasicClass::shakeScreen() {
    if (!shakeEnabled_ || shakeRepeat_ <= 0) return;
    logInfo("shake_times_repeat {}", shakeRepeat_);
    // Each repeat has two steps, out and back, so the total stays at the set duration: 0.3 s with
    // 2 repeats gives four steps of 0.075 s.
    const float d = shakeDuration_ * 0.5f / static_cast<float>(shakeRepeat_);
    runAction(repeat(sequence(scaleTo(d, shakeScale_), scaleTo(d, 1.0f)), static_cast<unsigned>(shakeRepeat_)));
}

void LayerGameBasicClass::showSplashScreen() {
    if (!splashEnabled_ || !splash_) return;
    // A flash still running is stopped and restarted from transparent. Afterwards the sprite stays
    // visible at opacity 0 until the next one.
    splash_->stopAllActions();
    splash_->setVisible(true);
    splash_->setOpacity(0);
    reorderChild(splash_, 0);
    splash_->runAction(sequence(fadeTo(splashFadeIn_, 255), delay(splashDelay_), fadeTo(splashFadeOut_, 0)));
}

void LayerGameBasicClass::startWithHint() {
    lossHandled_ = false;
    resetGameObjects();
    showHint();
}

void LayerGameBasicClass::showHint() {
    playSoundEffectGameHintIn();
    hint_.show(this, window_.width, window_.height, [this] { hideHintAndStartPlay(); });
}

void LayerGameBasicClass::hideHintAndStartPlay() {
    // Without a hint on screen nothing happens, so a stray call can't start play. Play itself
    // begins from the callback given to hide.
    if (!hint_.isShown()) return;
    playSoundEffectGameHintOut();
    hint_.hide(window_.width, window_.height, [this] { playGame(); });
}

// Lets one loss through per round: of two collisions in the same frame the first gets true and the
// second false. startWithHint clears the flag again.
bool LayerGameBasicClass::beginLoss() {
    if (lossHandled_ || !playing_) return false;
    lossHandled_ = true;
    return true;
}

void LayerGameBasicClass::continueGame() {
    failed_ = false;
    ZUBUtils::setIsGamePlayOn(true);
    startGame();
}

void LayerGameBasicClass::giveUpGame() {
    // The ended game's score is the last score of the next start.
    updateLastScore();
    placePlayButton();
    ZUBAds::sharedZUBAds()->displayInterstitialAdsOnGamePlay();
}

// Offered to games

bool LayerGameBasicClass::isLearnModeOn() const {
    // The stored value is inverted, so a player with nothing saved has learn mode on; setLearnMode
    // must keep storing the opposite of its argument.
    return !ZUBUserData::sharedZUBUserData()->getBoolForKey(ArcadeScores::key("LEARN_MODE_OFF"), false);
}

void LayerGameBasicClass::setLearnMode(bool on) {
    ZUBUserData::sharedZUBUserData()->setBoolForKey(ArcadeScores::key("LEARN_MODE_OFF"), !on);
}
