/*
 * Runs a tap game from its title to a loss: reads the settings, builds the scene, turns touches
 * into lifts and falls, and ends or resumes a round. After loading, a steady tick looks for
 * collisions, but only while playing_ is set and failed_ is not. playPressed opens a game, the
 * first tap calls startPole, and lose closes the round once; continueGame or giveUpGame then
 * restores speeds and character. Two counters run side by side: taps_ counts the taps of a round,
 * burst_ only those in quick succession.
 */
#include "games/arcade/bird/LayerGameJumpyBird.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/services/ZUBAds.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

constexpr float kTick = 1.0f / 30;
constexpr float kTapBurstReset = 0.3f;
constexpr float kScoreLabelIn = 1.5f;
// The finger hint blinks: off this long, then on this long.
constexpr float kFingerOff = 0.075f, kFingerOn = 0.225f;
// The character's spin and drop after a loss.
constexpr float kSpinDegrees = -1440, kSpinDuration = 1.0f, kHopDuration = 0.3f, kDropDuration = 1.0f;
constexpr int kFirstGiftSound = 0, kLastGiftSound = 6;

// A null layer still gives a scene, only an empty one.
Scene* wrapped(Layer* layer) {
    Scene* scene = Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

}  // namespace

// Takes a snapshot: a setting changed later has no effect on these fields until loadInfo runs
// again. Picture and sound names are not part of it; they are looked up when used.
BirdSettings BirdSettings::read(const ZUBSettings& s) {
    const auto f = [&](const char* key, float def) { return s.floatForKey(key, def); };
    const auto b = [&](const char* key, bool def) { return s.boolForKey(key, def); };
    const auto i = [&](const char* key, int def) { return s.integerForKey(key, def); };
    BirdSettings r{};
    r.tapAnywhere = b("GAMEJB_TAP_ANYWHERE_TO_PLAY", false);
    r.fingerCentred = b("GAMEJB_TAP_TITLE_POSITION_CENTERED", false);
    r.titleDuration = f("GAMEJB_TITLE_ANIMATION_DURATION", 2);
    r.flashIn = f("GAMEJB_FAILURE_SPLASH_SCREEN_FADE_IN_DURATION", 0);
    r.flashHold = f("GAMEJB_FAILURE_SPLASH_SCREEN_DELAY_DURATION", 0);
    r.flashOut = f("GAMEJB_FAILURE_SPLASH_SCREEN_FADE_OUT_DURATION", 0.3f);
    r.flashColour = s.colorForKey("GAMEJB_FAILURE_SPLASH_SCREEN_COLOR", Color3B::white());
    r.poleScale = f("GAMEJB_POLE_SCALE", 0.76f);
    r.poleGap = f("GAMEJB_POLE_GAP", 0.7f);
    r.poleMoveOffsetScreen = f("GAMEJB_POLE_MOVE_OFFSET_SCREEN_SIZE", 0.3f);
    r.poleMove = b("GAMEJB_POLE_MOVE_ENABLED", false);
    r.poleMoveFromScore = i("GAMEJB_POLE_MOVE_FROM_SCORE", 20);
    r.poleMoveOffset = f("GAMEJB_POLE_MOVE_OFFSET", 0.15f);
    r.poleCloser = b("GAMEJB_POLE_CLOSER_ENABLED", true);
    r.poleCloserFromScore = i("GAMEJB_POLE_CLOSER_FROM_SCORE", 35);
    r.poleCloserOffset = f("GAMEJB_POLE_CLOSER_OFFSET", 0.05f);
    r.coinSize = f("GAMEJB_BIRD_COIN_SIZE", 0.5f);
    r.collectAutomatically = b("GAMEJB_BIRD_COLLECT_COINS_AUTOMATICLY", true);
    r.hideCoins = b("GAMEJB_BIRD_HIDE_COINS", false);
    r.giftsDisabled = b("GAMEJB_GIFTS_DISABLED", false);
    r.giftInterval = framework::wholeNumber(f("GAMEJB_GIFT_INTERVAL", 1));
    r.giftBubble = b("GAMEJB_GIFT_ANIMATION_STYLE_BUBBLE", true);
    r.giftRotation = f("GAMEJB_GIFT_ANIMATION_STYLE_ROTATION", 0);
    r.gemAmount = i("GAMEJB_GEM_GIFT_AMOUNT", 10);
    r.scaleBig = f("GAMEJB_BIRD_SCALE_TO_BIG", 1.5f);
    r.scaleSmall = f("GAMEJB_BIRD_SCALE_TO_SMALL", 0.6f);
    r.shieldDuration = f("GAMEJB_SHIELD_DURATION", 15);
    r.startWithShield = b("GAMEJB_START_WITH_SHIELD", false);
    r.resumeWithShield = b("GAMEJB_RESUME_WITH_SHIELD", false);
    r.flyDuration = f("GAMEJB_BIRD_FLY_DURATION", 0.3f);
    r.flyAngle = f("GAMEJB_BIRD_FLY_ANGLE", 0);
    r.flyAnglePercent = f("GAMEJB_BIRD_FLY_ANGLE_PERCENT", 0.75f);
    r.gravityDelay = f("GAMEJB_BIRD_GRAVITY_DELAY_AFTER_FLY", 0);
    r.gravityScreen = f("GAMEJB_BIRD_GRAVITY_SCREEN_PERCENT", 0.16f);
    r.gravitySpeed = f("GAMEJB_BIRD_GRAVITY_SPEED_PERCENT", 0.25f);
    r.newGravity = b("GAMEJB_USE_NEW_GRAVITATION_METHOD", false);
    r.newGravityStart = f("GAMEJB_NEW_GRAVITY_START_SCREEN_PERCENT", 0.02f);
    r.newGravityScalar = f("GAMEJB_NEW_GRAVITY_SCALAR", 1.05f);
    r.newGravityDuration = f("GAMEJB_NEW_GRAVITY_DURATION_PERCENT", 0.1f);
    r.fallAngle = f("GAMEJB_BIRD_FALL_ANGLE", 0);
    r.fallAngleDelay = f("GAMEJB_BIRD_FALL_ANGLE_DELAY_PERCENT", 0);
    r.keepStraight = b("GAMEJB_KEEP_BIRD_STRAIGHT_WHILE_TOUCH", false);
    r.birdSize = f("GAMEJB_BIRD_SIZE", 0.75f);
    r.wingsSpeed = f("GAMEJB_BIRD_WINGS_SPEED", 15);
    r.blinkPeriod = f("GAMEJB_BIRD_EYES_BLINK_PERIOD", 3);
    r.hideDuringDemo = b("GAMEJB_HIDE_CHARACTER_DURING_DEMO", false);
    r.speedUpPeriod = f("GAMEJB_SPEED_UP_ONGOING_PERIOD", 5);
    r.speedDuration = f("GAMEJB_SPEED_DURATION", 15);
    r.treesFactor = f("GAMEJB_SPEED_OF_TREES_FACTOR", 1.2f);
    r.bushFactor = f("GAMEJB_SPEED_OF_BUSH_FACTOR", 1.5f);
    r.bushWidth = f("GAMEJB_BUSH_WIDTH_SCALAR", 1.2f);
    r.treesWidth = f("GAMEJB_TREES_WIDTH_SCREEN_SIZE_SCALAR", 10);
    r.treesGap = f("GAMEJB_TREES_WIDTH_SCREEN_SIZE_GAP", 0.7f);
    r.cloudsStart = f("GAMEJB_CLOUDS_POSITION_HEIGHT_START", 0.75f);
    r.cloudsEnd = f("GAMEJB_CLOUDS_POSITION_HEIGHT_END", 0.75f);
    r.cloudOpacityFrom = i("GAMEJB_MOVING_CLOUDS_OPACITY_FROM", 160);
    r.cloudOpacityTo = i("GAMEJB_MOVING_CLOUDS_OPACITY_TO", 255);
    // Bounds given in the wrong order are exchanged, so 255 to 160 is read as 160 to 255.
    if (r.cloudOpacityFrom > r.cloudOpacityTo) std::swap(r.cloudOpacityFrom, r.cloudOpacityTo);
    r.backgroundFade = b("GAMEJB_BACKGROUND_FADE_TO_ENABLED", false);
    r.backgroundFadeColour = s.colorForKey("GAMEJB_BACKGROUND_FADE_TO_COLOR", Color3B(100, 100, 100));
    r.backgroundFadeDuration = f("GAMEJB_BACKGROUND_FADE_TO_DURATION", 250);
    return r;
}

LayerGameJumpyBird::LayerGameJumpyBird() : LayerGameJumpyBird(false) {}

LayerGameJumpyBird::LayerGameJumpyBird(bool ball)
    : ArcadeScreen(
          {.prefix = "GAMEJB_", .colouredScores = false, .moveOldScores = true, .titleMovesAfterScaling = true}),
      ball_(ball) {}

LayerGameJumpyBird::~LayerGameJumpyBird() = default;

LayerGameJumpyBird* LayerGameJumpyBird::create() {
    return make<LayerGameJumpyBird>();
}
Scene* LayerGameJumpyBird::scene() {
    return wrapped(create());
}
LayerGameBouncyBall* LayerGameBouncyBall::create() {
    return make<LayerGameBouncyBall>();
}
Scene* LayerGameBouncyBall::scene() {
    return wrapped(create());
}

// An empty result means that the setting names no picture, and the scenery loaders end or skip a
// strip on it. A result with text does not prove that the file exists: when no path is found, the
// bare file name comes back.
std::string LayerGameJumpyBird::image(const std::string& key) const {
    const std::string value = settings().valueForKey(key);
    if (value.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

// The order matters. loadInfo fills the settings and speeds that all later steps read,
// loadBackground loads the poles whose width sizes the character, and loadBird makes the sprites
// that animateBird starts. fixSpeed comes after them and replaces the laps the strips were loaded
// with by laps at the present speeds.
bool LayerGameJumpyBird::init() {
    if (!initArcade()) return false;
    burst_ = taps_ = score_ = 0;
    resumed_ = offer_.pending = lowering_ = playing_ = shielded_ = false;
    preloadSounds();
    loadInfo();
    loadBackground();
    loadBird();
    animateBird();
    loadTitle();
    loadCoinsMenu();
    initButtons();
    showMenu();
    fixSpeed();
    checkForRewards();
    // The tick is never stopped in this class's play and loss steps; birdCheck itself ignores the
    // title and a lost round.
    runAction(repeatForever(sequence(delay(kTick), call([this] { birdCheck(); }))));
    enableTouches();
    return true;
}

void LayerGameJumpyBird::preloadSounds() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    const auto preload = [&](const std::string& key, const char* fallback) {
        const std::string file = settings().valueForKey(key, fallback);
        if (!file.empty()) audio->preloadEffect(ZUBUtils::getFilePath(file).value_or(file).c_str());
    };
    for (const char* key :
         {"GAMEJB_COIN_COLLECT_SOUND_FILENAME", "GAMEJB_FLY_SOUND_FILENAME", "GAMEJB_GAME_OVER_SOUND_FILENAME",
          "GAMEJB_GAME_RESUME_SOUND_FILENAME", "GAMEJB_PLAY_BUTTON_SOUND_FILENAME"}) {
        const std::string name = key;
        // Coin, fly and play sounds fall back to a standard file. The game over and resume sounds
        // have none, so an empty setting preloads nothing.
        preload(name, name.find("COIN") != std::string::npos   ? "pickup_coin.mp3"
                      : name.find("FLY") != std::string::npos  ? "fly.mp3"
                      : name.find("PLAY") != std::string::npos ? "play.mp3"
                                                               : "");
    }
    for (int n = kFirstGiftSound; n <= kLastGiftSound; ++n)
        preload("GAMEJB_GIFT" + std::to_string(n) + "_COLLECT_SOUND_FILENAME", "");
}

void LayerGameJumpyBird::loadInfo() {
    s_ = BirdSettings::read(settings());
    speed_ = SpeedModel::read(settings());
    lift_ = LiftSettings::read(settings());
    loadScores();
}

// A kind whose setting is empty stays silent. Kinds 0 to 6 are preloaded.
void LayerGameJumpyBird::playGiftSound(int kind) {
    const std::string file = settings().valueForKey("GAMEJB_GIFT" + std::to_string(kind) + "_COLLECT_SOUND_FILENAME");
    if (!file.empty()) SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(file).value_or(file).c_str());
}

// Play

void LayerGameJumpyBird::playPressed() {
    ZUBUtils::setIsGamePlayOn(true);
    offer_.used = 0;
    resumed_ = false;
    playSoundEffectPlay();
    polesHeld_ = true;
    playing_ = true;
    if (play_) play_->setEnabled(false);
    sendTitleAway();
    // A tap on the title may have left a rise, a fall or a fall still to come; all of them end
    // here, before the height is checked.
    holdBird();
    // Taps on the title lift the character and let it fall with no ground to stop it: a game must not start
    // with it sunk under the ground, where the first tap would lose.
    const float half = bird_->boundingBox().size.height / 2;
    // With the ground's top at 100 and a character 40 tall, a middle below 120, or less than 20
    // under the window's top, sends it back to the start position.
    const float y = bird_->position().y;
    if (y < groundTop() + half || y > window_.height - half)
        bird_->setPosition(bird_->contentSize().width, window_.height / 2);
    score_ = 0;
    updateScoreLabel();
    removeObstacles();
    showFinger();
    // The timer runs from here on, but speedUpOngoing refuses while taps_ is 0, so waiting for the
    // first tap costs no speed.
    startAutoSpeedUp();
    hideInfoDetails();
    if (s_.startWithShield) setBirdShield();
    bird_->setVisible(true);
}

void LayerGameJumpyBird::touchesBegan(const std::vector<Touch*>&) {
    fingerUp_ = false;
    // Counted before the lift is worked out, because the lift takes the first tap of a burst as 1.
    // Taps outside a running round count here as well, but not in taps_.
    ++burst_;
    if (playing_ && !failed_) {
        playSetting("FLY_SOUND_FILENAME", "fly.mp3");
        ++taps_;
        // The first tap, not the play button, starts the round: the score fades in and the poles
        // begin. continueGame sets taps_ back to 0, so a resumed round passes through here again,
        // with its own shield setting.
        if (taps_ == 1) {
            if (scoreLabel_) scoreLabel_->runAction(fadeTo(kScoreLabelIn, 255));
            startPole();
            if (resumed_ ? s_.resumeWithShield : s_.startWithShield) setBirdShield();
        }
        // The hint goes once the player has tapped four times.
        if (taps_ == 4) hideFinger();
    }
    // Each tap restarts the countdown, so a burst ends only after 0.3 seconds without one. Taps at
    // 0, 0.2 and 0.4 seconds count 1, 2 and 3, and the count drops to 0 at 0.7.
    stopActionByTag(kTapBurstTag);
    runAction(sequence(delay(kTapBurstReset), call([this] { burst_ = 0; })))->setTag(kTapBurstTag);

    const float lift = lift_.lift(burst_, window_.height, speed_);
    // The target is measured from the height reached at this moment, so a tap in the middle of a
    // rise or fall lifts from there.
    bird_->runAction(moveTo(s_.flyDuration, bird_->position() + Vec2(0, lift)));
    bird_->runAction(rotateTo(s_.flyDuration * s_.flyAnglePercent, s_.flyAngle));
    // The old fall would pull against the rise, so it ends now, and a new one is booked for when
    // the rise and the gravity delay are over.
    stopBirdLowering();
    scheduleFallAfterTouch();
}

void LayerGameJumpyBird::touchesEnded(const std::vector<Touch*>&) {
    fingerUp_ = true;
    // Starts a game on release. burst_ is back at 0 after 0.3 seconds, so a long press does not
    // count as a tap. playPressed disables the button and sets playing_, which keeps a second
    // release from starting again.
    if (burst_ >= 1 && s_.tapAnywhere && !playing_ && play_ && play_->isEnabled()) {
        playPressed();
        return;
    }
    // The counterpart of the check in scheduleFallAfterTouch: whichever comes last, the end of the
    // rise or the lifted finger, starts the fall. A release during the rise leaves it to the
    // timer.
    if (playing_ && !failed_ && s_.keepStraight && riseFinished_ && !lowering_) startBirdLowering();
}

// The tick and the loss

void LayerGameJumpyBird::birdCheck() {
    if (playing_ && !failed_) checkBirdCollisions();
}

void LayerGameJumpyBird::lose() {
    // One loss, one sequence: a second hit while the first plays changes nothing.
    if (failed_) return;
    // Set before the other steps, as this flag keeps the tick from checking collisions and later
    // taps from counting.
    failed_ = true;
    stopAutoSpeedUp();
    stopMovement();
    // This also clears lowering_, so a later restartFall leaves the lost character alone.
    stopBirdLowering();
    updateLastScore();
    gameFailed();
    hideFinger();
    showSplashScreen();
}

void LayerGameJumpyBird::gameFailed() {
    ArcadeScreen::gameFailed();
    playSoundEffectGameOver();
    // Place and size are read first, since setting the rotation back to 0 can change the bounding
    // box.
    const Vec2 at = bird_->position();
    const Size box = bird_->boundingBox().size;
    bird_->stopAllActions();
    // Must come before the spin and drop: it stops every action of the body and would end them
    // too.
    animateBird();
    bird_->setRotation(0);
    // Four full turns in one second, while hop and drop together take 1.3. A box 80 wide and 60
    // tall at (200, 500) hops to (220, 536) and then falls to (240, -160), below the window.
    bird_->runAction(together(rotateBy(kSpinDuration, kSpinDegrees),
                              sequence(moveTo(kHopDuration, at + Vec2(0.25f * box.width, 0.6f * box.height)),
                                       moveTo(kDropDuration, Vec2(at.x + 0.5f * box.width, -2 * box.width)))));
}

// The character waits for its first tap: no spin and drop of a lost game, no fall and no fall to come.
void LayerGameJumpyBird::holdBird() {
    // The fall to come is an action of the layer, which animateBird does not reach, so it is
    // stopped by its tag. Left running, it would drop the waiting character.
    stopActionByTag(kFallStartTag);
    stopBirdLowering();
    animateBird();  // stops every action of the body first
    bird_->setRotation(0);
}

void LayerGameJumpyBird::showSplashScreen() {
    if (!flash_) return;
    flash_->stopAllActions();
    flash_->setVisible(true);
    flash_->setOpacity(0);
    // Taking its own z order again moves the flash in front of siblings of equal order that were
    // added later, such as the character.
    reorderChild(flash_, flash_->zOrder());
    // With the default times it is at full strength at once and fades away in 0.3 seconds.
    flash_->runAction(sequence(fadeTo(s_.flashIn, 255), delay(s_.flashHold), fadeTo(s_.flashOut, 0)));
}

// Resumes after a loss with the score untouched and the base speed as it was; only a speed gift's
// effect is dropped. fixSpeed has to follow initGameData, as it sets the frozen scenery moving
// with the values found there.
void LayerGameJumpyBird::continueGame() {
    initGameData();
    fixSpeed();
    taps_ = 0;
    // Makes the next first tap read resumeWithShield instead of startWithShield.
    resumed_ = true;
    showFinger();
    removeObstacles();
    polesHeld_ = true;
    holdBird();
    bird_->setScale(baseScale_);
    startAutoSpeedUp();
    if (s_.resumeWithShield) setBirdShield();
    ZUBUtils::setIsGamePlayOn(true);
}

void LayerGameJumpyBird::giveUpGame() {
    // Has to come before initGameData, which derives its values from the base. If a game had
    // reached a base of 2.0, the scenery would otherwise keep that pace instead of the configured
    // 2.5.
    speed_.reset();
    initGameData();
    fixSpeed();
    taps_ = 0;
    removeObstacles();
    holdBird();
    bird_->setScale(baseScale_);
    // Hidden again as at loading; playPressed makes it visible.
    if (s_.hideDuringDemo) bird_->setVisible(false);
}

void LayerGameJumpyBird::CallBackZUBCoinsBeforeEnteringStore() {
    if (cover_) cover_->setVisible(true);
}

void LayerGameJumpyBird::CallBackZUBCoinsAfterExitingStore() {
    if (cover_) cover_->setVisible(false);
}

// The finger hint

void LayerGameJumpyBird::showFinger() {
    // Places the hint to the right of the character, level with its middle or with its upper edge.
    // A character 80 wide at x 200 and a finger picture 50 wide put the first finger at 200 + 80 +
    // 30 = 310 and the second at 305. The sizes come from the present bounding box, so they follow
    // the character's scale.
    if (!finger1_ || !finger2_) return;
    const Size bird = bird_->boundingBox().size;
    const Size one = finger1_->boundingBox().size;
    const Vec2 at = bird_->position();
    const float y = s_.fingerCentred ? at.y : at.y + bird.height / 2 - one.height / 2;
    finger1_->setPosition(at.x + bird.width + 0.6f * one.width, y);
    finger2_->setPosition(finger1_->position().x - 0.1f * one.width, y + 0.1f * one.height);
    for (Sprite* finger : {finger1_, finger2_}) {
        // A hint may still be blinking from an earlier call; without this a second blink would run
        // against it.
        finger->stopAllActions();
        finger->setVisible(true);
        finger->setOpacity(0);
    }
    finger2_->runAction(repeatForever(sequence(fadeTo(0, 0), delay(kFingerOff), fadeTo(0, 255), delay(kFingerOn))));
}

void LayerGameJumpyBird::hideFinger() {
    if (!finger1_ || !finger2_) return;
    finger1_->stopAllActions();
    finger2_->stopAllActions();
    // Stopping in the lit part of a blink would leave the finger on screen.
    finger2_->setOpacity(0);
}
