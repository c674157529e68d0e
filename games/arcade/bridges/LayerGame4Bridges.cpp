/*
 * Runs the bridges game from its settings to the loss popup. A tap on the hint starts play, and
 * from then on each wave queues its runners as actions on the screen and ends by calling for the
 * next wave. The periodic check reads where the moving runners are and compares them with the
 * bridge's tag, which touches set, to decide between a point and a fall. Tags carry the shared
 * state: a runner's tag tells its direction and the gaps behind it, and the idle tag returns it to
 * the pool. A fall stops the waves first and reports the loss when the runner lands.
 */
#include "games/arcade/bridges/LayerGame4Bridges.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Layer.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/common/NodeBox.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// Caps the count read from the settings; initClouds makes twice that many sprites, so at most 100.
constexpr int kMostClouds = 50;
constexpr float kFallTime = 0.5f, kFallEase = 2;
constexpr float kScoreLabelIn = 1.5f;

float left(const Node* node) {
    return node->boundingBox().minX();
}
float right(const Node* node) {
    return node->boundingBox().maxX();
}

}  // namespace

LayerGame4Bridges* LayerGame4Bridges::create() {
    return make<LayerGame4Bridges>();
}

Scene* LayerGame4Bridges::scene() {
    return sceneWith(create());
}

void LayerGame4Bridges::loadInfo() {
    LayerGameBasicClass::loadInfo();
    const ZUBSettings& s = settings();
    const auto f = [&](const char* name, float def) { return s.floatForKey(key(name), def); };
    // This game's speed is the seconds a runner takes to cross the window.
    speed_ = baseSpeed_ = f("SPEED", 10);
    // playButton sets this again for each new game; nextLevel then shortens it wave by wave.
    crossingDuration_ = baseSpeed_;
    // Despite its name this is a time: the shortest crossing in seconds, below which nextLevel
    // does not go.
    maxSpeed_ = f("MAX_SPEED", 5);
    // A factor applied once per wave, not a percentage: 0.8 turns a crossing of 10 s into 8 s.
    speedUpPercent_ = f("SPEEDUP_PERCENT", 0.8f);
    runnerInterval_ = f("GAME_RUNNER_TIME_INTERVAL", 0.32f);
    gapPlace_ = f("BRIDGE_POS_X", 0.268f);
    forgiveness_ = f("COLLISION_FAILURE_FORGIVENESS", 0.25f);
    pulseScale_ = f("QVN_BRIDGE_ANIMATION_SCALE_TO", 1.2f);
    pulseTime_ = f("QVN_BRIDGE_ANIMATION_DURATION", 0.3f);
    offersDelay_ = f("SHOW_GAME_OFFERS_AFTER_DELAY", 0.4f);
    cloudsCount_ = std::clamp(s.integerForKey(key("CLOUDS_COUNT_ON_SCREEN"), 0), 0, kMostClouds);
    cloudOpacityMin_ = f("CLOUDS_OPACITY_MIN", 30);
    cloudOpacityMax_ = f("CLOUDS_OPACITY_MAX", 70);
    cloudSpeed_ = f("CLOUDS_SPEED", 5);
    // Spreads the count over the window from edge to edge, so 5 clouds in a width of 1000 stand
    // 250 apart. With one cloud or none the divisor would be zero or less, hence the full width.
    cloudSpacing_ = cloudsCount_ > 1 ? window_.width / static_cast<float>(cloudsCount_ - 1) : window_.width;
    // A wave that takes no time would start the next one at once, without end.
    if (maxSpeed_ <= 0) {
        logWarning("bridges: a shortest crossing of {} s is taken as 1 s", maxSpeed_);
        maxSpeed_ = 1;
    }
}

// The scenery

void LayerGame4Bridges::loadBackground() {
    LayerGameBasicClass::loadBackground();
    const float w = window_.width;
    ground_ = Sprite::create(gamePicture("GROUND1_IMAGE_FILENAME"));
    ground_->setScale(backgroundScale_);
    ground_->setPosition(w / 2, boxHeight(ground_) / 2);
    addChild(ground_);
    // The clouds must exist before animateClouds, which walks the list that initClouds fills.
    initClouds();
    animateClouds();
    initSurfaces();
    initCharacters();

    const ZUBSettings& s = settings();
    Sprite* hint = Sprite::create(gamePicture("GETREADY1_IMAGE_FILENAME"));
    hint->setScale(0.95f * backgroundScale_);
    Sprite* blink = Sprite::create(gamePicture("GETREADY2_IMAGE_FILENAME"));
    // As a child at the middle of the hint, the blinking picture moves and scales along with it.
    blink->setPosition(hint->contentSize().width / 2, hint->contentSize().height / 2);
    hint->addChild(blink);
    addChild(hint);
    hint_.attach(hint, blink);
    hint_.setTiming({.slide = s.floatForKey(key("HINT_DURATION"), 0.5f),
                     .easeRate = s.floatForKey(key("HINT_EASE_FRATE"), 2),
                     .hideAfter = s.floatForKey(key("GETREADY_HIDE_AFTER_DURATION"), 0),
                     .blink = s.floatForKey(key("GETREADY2_BLINK_DURATION"), 5)});
}

void LayerGame4Bridges::initClouds() {
    const int images = countGameKeys("CLOUD", "_FILENAME");
    logInfo("clouds count {}", images);
    if (images == 0) return;
    // Twice the count set for one window, so that a second window's worth waits to the right while
    // the first drifts out. Odd clouds take the lower row, even ones the upper.
    for (int i = 0; i < 2 * cloudsCount_; ++i) {
        Sprite* cloud =
            Sprite::create(gamePicture(("CLOUD" + std::to_string(randomNumber(images)) + "_FILENAME").c_str()));
        cloud->setScale(backgroundScale_);
        cloud->setPosition(window_.width / 4 + static_cast<float>(i) * cloudSpacing_,
                           i % 2 == 1 ? window_.height / 2 : 0.85f * window_.height);
        const float opacity = Random::shared().between(cloudOpacityMin_, cloudOpacityMax_);
        cloud->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.0f, 255.0f)));
        addChild(cloud);
        clouds_.push_back(cloud);
    }
}

void LayerGame4Bridges::animateClouds() {
    // The step lasts one second, so the cloud speed is in units of length per second.
    for (Sprite* cloud : clouds_) cloud->runAction(repeatForever(moveBy(1, Vec2(-cloudSpeed_, 0))));
}

// Moves a cloud that has wholly left the window behind the last one. The shift is the length of
// the whole row, so the spacing is kept: 10 clouds 250 apart are shifted by 2500.
void LayerGame4Bridges::checkClouds() {
    const float cycle = cloudSpacing_ * static_cast<float>(clouds_.size());
    for (Sprite* cloud : clouds_)
        if (right(cloud) < 0) cloud->setPosition(cloud->position().x + cycle, cloud->position().y);
}

void LayerGame4Bridges::initSurfaces() {
    const float w = window_.width, h = window_.height;
    const std::string road = gamePicture("SURFACE_FILENAME");
    lowerRoad_ = Sprite::create(road);
    upperRoad_ = Sprite::create(road);
    const float roadWidth = lowerRoad_->contentSize().width;
    // The road is stretched to the window's width, and the bridge takes the same scale so that it
    // keeps its proportion to the road. A picture without width leaves the scale at 1 instead of
    // dividing by zero.
    roadScale_ = roadWidth > 0 ? w / roadWidth : 1;
    lowerRoad_->setScale(roadScale_);
    upperRoad_->setScale(roadScale_);
    lowerRoad_->setPosition(w / 2, 0.334f * h);
    upperRoad_->setPosition(w / 2, 0.667f * h);
    addChild(lowerRoad_);
    addChild(upperRoad_);
    bridge_ = Sprite::create(gamePicture("BRIDGE1_FILENAME"));
    bridge_->setScale(roadScale_);
    // The tag and the position must change together: checkRunner looks only at the tag to learn
    // which gap is bridged, while the player sees the position.
    bridge_->setTag(kLowerRight);
    bridge_->setPosition(gapX(false), lowerRoad_->position().y);
    addChild(bridge_);
    flash_ = Sprite::create(gamePicture("BRIDGE2_FILENAME"));
    flash_->setScale(roadScale_);
    flash_->setPosition(bridge_->position());
    flash_->setVisible(false);
    addChild(flash_);
}

void LayerGame4Bridges::initCharacters() {
    const int frames = countGameKeys("CHARACTER_FRAME", "_FILENAME");
    for (int i = 1; i <= frames; ++i)
        runnerFrames_.push_back(gamePicture(("CHARACTER_FRAME" + std::to_string(i) + "_FILENAME").c_str()));
    if (runnerFrames_.empty()) logWarning("bridges: the runners have no frames");
    const std::string first = runnerFrames_.empty() ? std::string() : runnerFrames_.front();
    // The pool is made once and its sprites are reused; a runner is free when its tag is idle,
    // whether or not it is visible.
    for (int i = 0; i < kPoolSize; ++i) {
        Sprite* runner = Sprite::create(first);
        runner->setScale(backgroundScale_);
        runner->setPosition(window_.width / 2, window_.height / 2);
        runner->setVisible(false);
        runner->setTag(kIdle);
        addChild(runner);
        runners_.push_back(runner);
    }
}

void LayerGame4Bridges::updateScoreLabel() {
    LayerGameBasicClass::updateScoreLabel();
    // The label's width changes with its digits, so the place is worked out again at each update.
    // Half a width left of the middle centres a label anchored at its left edge.
    if (scoreLabel_)
        scoreLabel_->setPosition(window_.width / 2 - boxWidth(scoreLabel_) / 2,
                                 window_.height - 1.25f * boxHeight(scoreLabel_));
}

// A game

void LayerGame4Bridges::playButton(MenuItem* sender) {
    LayerGameBasicClass::playButton(sender);
    // Without this a new game would begin at the pace the last one had reached.
    speed_ = baseSpeed_;
    crossingDuration_ = baseSpeed_;
    startGame();
}

void LayerGame4Bridges::startGame() {
    startWithHint();
}

void LayerGame4Bridges::resetGameObjects() {
    for (Sprite* runner : runners_) {
        runner->setVisible(false);
        runner->stopAllActions();
        runner->setTag(kIdle);
        // A fallen runner was left turned by fall, and the pool hands it out again without
        // touching the rotation.
        runner->setRotation(0);
    }
}

void LayerGame4Bridges::playGame() {
    if (hint_.hint()) hint_.hint()->setVisible(false);
    if (scoreLabel_) scoreLabel_->runAction(fadeTo(kScoreLabelIn, 255));
    nextLevel();
}

// Levels 1 to 3 have as many slots as their number; later ones have three quarters of it, rounded
// down: level 4 has 3, level 8 has 6, and from level 27 on the cap of 20 holds.
int LayerGame4Bridges::slotsOfLevel(int level) {
    int n = level;
    if (n > 3) n = static_cast<int>(0.75f * static_cast<float>(n));
    return std::clamp(n, 1, kPoolSize);
}

// Builds one wave as two parallel sequences, one for each road, and chains the next wave to the
// end of the left one. Starting from 10 s with a factor of 0.8 and a floor of 5 s, the crossings
// take 8, 6.4, 5.12 and then 5 s.
void LayerGame4Bridges::nextLevel() {
    ++level_;
    crossingDuration_ = std::max(crossingDuration_ * speedUpPercent_, maxSpeed_);
    const float d = crossingDuration_, gap = d * runnerInterval_;
    playSoundEffectChopper();
    logInfo("level {:.2f} max_speed {:.2f}", d, maxSpeed_);
    const int n = slotsOfLevel(level_);
    // The left road starts half a slot later, so runners of the same slot do not set out together.
    std::vector<FiniteAction*> rightRun, leftRun{delay(gap / 2)};
    for (int i = 0; i < n; ++i) {
        // Level 1 sends runners only to the right and level 2 only to the left, which shows the
        // roads one at a time. From level 3 each road draws its own chance of one half in each
        // slot.
        const bool rightRunner = level_ == 1 || (level_ >= 3 && Random::shared().unit() < 0.5f);
        const float r = Random::shared().unit();
        // The last condition fills the first slot when the right road drew nothing, so that no
        // wave is empty.
        const bool leftRunner = level_ == 2 || (level_ != 1 && r < 0.5f) || (i == 0 && !rightRunner);
        if (rightRunner) rightRun.push_back(call([this] { animateRunnerRight(); }));
        // The delay is added whether or not a runner starts, which keeps both sequences on the
        // same slots.
        rightRun.push_back(delay(gap));
        if (leftRunner) leftRun.push_back(call([this] { animateRunnerLeft(); }));
        leftRun.push_back(delay(gap));
    }
    // Together with the last slot's delay this makes one full crossing after the last left start.
    // With d = 8 and a gap of 2.56 s, level 1 ends at 1.28 + 2.56 + 5.44 = 9.28 s, which is 1.28 +
    // 8. The next wave therefore changes the crossing time only after this wave's calls have read
    // it.
    leftRun.push_back(delay((1 - runnerInterval_) * d));
    leftRun.push_back(call([this] { nextLevel(); }));
    runAction(sequence(std::move(rightRun)));
    runAction(sequence(std::move(leftRun)));
}

// Takes the first idle runner of the pool, stands it on its road just outside the window and sends
// it across. When none is idle the slot passes without a runner.
void LayerGame4Bridges::animateRunner(bool toRight, float d) {
    Sprite* runner = nullptr;
    for (Sprite* candidate : runners_)
        if (candidate->tag() == kIdle) {
            runner = candidate;
            break;
        }
    if (!runner) {
        logInfo("NO MORE CHARACTERS");
        return;
    }
    runner->setVisible(true);
    runner->stopAllActions();
    const float w = boxWidth(runner), h = boxHeight(runner);
    if (toRight) {
        runner->setTag(kRight);
        runner->setFlippedX(false);
        // The road's upper edge plus half the runner's height, so that its feet are on the road.
        const float y = upperRoad_->position().y + boxHeight(upperRoad_) / 2 + h / 2;
        runner->setPosition(-w / 2, y);
        // Going 0.55 of a width beyond the edge brings the whole box out of the window, as
        // checkRunner requires before it frees the runner.
        runner->runAction(moveTo(d, Vec2(window_.width + 0.55f * w, y)))->setTag(kRunTag);
    } else {
        runner->setTag(kLeft);
        runner->setFlippedX(true);
        const float y = lowerRoad_->position().y + boxHeight(lowerRoad_) / 2 + h / 2;
        runner->setPosition(window_.width + w / 2, y);
        runner->runAction(moveTo(d, Vec2(-0.55f * w, y)));
    }
    // Frames of no length would loop without end.
    const float perFrame = runnerFrames_.empty() ? 0 : d / static_cast<float>(runnerFrames_.size()) / 10;
    if (perFrame > 0) {
        Animation* animation = Animation::createWithFiles(runnerFrames_, perFrame);
        animation->setRestoreOriginalFrame(true);
        if (!animation->frames().empty()) runner->runAction(repeatForever(Animate::create(animation)));
    }
}

// Touches and the bridge

void LayerGame4Bridges::touchesBegan(const std::vector<Touch*>& touches) {
    LayerGameBasicClass::touchesBegan(touches);
    if (!playing_ || failed_ || touches.empty()) return;
    // The tap that dismisses the hint only starts play; it does not move the bridge.
    if (hint_.isShown()) {
        hideHintAndStartPlay();
        return;
    }
    const Vec2 at = touches.front()->location();
    const bool leftHalf = at.x < window_.width / 2, lowerHalf = at.y < window_.height / 2;
    const int gap = lowerHalf ? (leftHalf ? kLowerLeft : kLowerRight) : (leftHalf ? kUpperLeft : kUpperRight);
    if (bridge_->tag() != gap) {
        bridge_->setTag(gap);
        bridge_->setPosition(gapX(leftHalf), (lowerHalf ? lowerRoad_ : upperRoad_)->position().y);
    }
    flash_->setPosition(bridge_->position());
    // A plain tap pulses the bridge alone; the flash is shown only when a runner crosses.
    flash_->setVisible(false);
    animateBridgeTouch();
    playSoundEffectGameTap();
}

void LayerGame4Bridges::animateBridgeTouch() {
    // Taps and crossings can come during a pulse. Stopping it and restoring the scale makes each
    // pulse start from the resting size.
    for (Sprite* sprite : {bridge_, flash_}) {
        sprite->stopAllActions();
        sprite->setScale(roadScale_);
    }
    bridge_->runAction(sequence(scaleTo(pulseTime_, pulseScale_), scaleTo(pulseTime_, roadScale_)));
    flash_->runAction(sequence(scaleTo(pulseTime_, pulseScale_), scaleTo(pulseTime_, roadScale_), hide()));
}

// The check

void LayerGame4Bridges::checkGame() {
    checkClouds();
    if (playing_ && !failed_) checkRunner();
}

// Moves each runner through its tags by comparing its middle with the gaps' centres. At a gap with
// the bridge it scores and takes the next tag, so a gap counts once per run and the bridge may
// leave at once. Without the bridge it has a short grace: for a gap at 268, a width of 80 and a
// forgiveness of 0.25, a runner to the right can still be saved until its middle reaches 288.
void LayerGame4Bridges::checkRunner() {
    const float w0 = window_.width, leftGap = gapX(true), rightGap = gapX(false);
    for (Sprite* runner : runners_) {
        const int tag = runner->tag();
        const bool runsLeft = tag == kLeft || tag == kLeftPastRightGap || tag == kLeftPastBoth;
        const bool runsRight = tag == kRight || tag == kRightPastLeftGap || tag == kRightPastBoth;
        // The direction matters here: a runner to the right starts with its right edge at 0, and
        // the edge test alone would free it before it had entered.
        if ((right(runner) <= 0 && runsLeft) || (left(runner) >= w0 && runsRight)) {
            runner->stopAllActions();
            runner->setTag(kIdle);
        }
        if (runner->tag() == kIdle) continue;
        const float m = runner->boundingBox().midX(), w = boxWidth(runner);
        bool falls = false, leftwards = false;
        // A crossing takes effect at once, so the next gap is tested in the same tick.
        const auto cross = [&](int next) {
            // The flash must be shown before the pulse, whose last step hides it again.
            flash_->setVisible(true);
            animateBridgeTouch();
            increaseScore();
            runner->setTag(next);
        };
        if (runner->tag() == kRight && m >= leftGap) {
            if (bridge_->tag() == kUpperLeft)
                cross(kRightPastLeftGap);
            else
                falls = m >= leftGap + w * forgiveness_;
        }
        if (runner->tag() == kRightPastLeftGap && m >= rightGap) {
            if (bridge_->tag() == kUpperRight)
                cross(kRightPastBoth);
            else if (m >= rightGap + w * forgiveness_)
                falls = true;
        }
        if (runner->tag() == kLeft && m <= rightGap) {
            if (bridge_->tag() == kLowerRight)
                cross(kLeftPastRightGap);
            else if (m <= rightGap - w * forgiveness_)
                falls = leftwards = true;
        }
        if (runner->tag() == kLeftPastRightGap && m <= leftGap) {
            if (bridge_->tag() == kLowerLeft)
                cross(kLeftPastBoth);
            else if (m <= leftGap - w * forgiveness_)
                falls = leftwards = true;
        }
        if (falls) fall(runner, leftwards);
    }
}

// Turns the runner by 145 to 235 degrees while it drops one width further on in its own direction;
// leftward falls mirror both. The loss is reported only after the landing, half a second later.
void LayerGame4Bridges::fall(Sprite* runner, bool leftwards) {
    float angle = 145 + Random::shared().unit() * 90, dx = boxWidth(runner);
    if (leftwards) angle = -angle, dx = -dx;
    // The waves stop where they are; only the check goes on.
    stopAllActions();
    setCheckGameTimer(kCheckInterval);
    runner->stopActionByTag(kRunTag);
    playSoundEffectGameFailureFallDown();
    runner->runAction(rotateBy(kFallTime, angle));
    const float groundY = ground_ ? ground_->position().y + 0.25f * boxHeight(ground_) : 0;
    runner->runAction(sequence(easeIn(moveTo(kFallTime, Vec2(runner->position().x + dx, groundY)), kFallEase),
                               call([this] { gameFailed(); })));
    // This tag is neither idle nor a running one, so the runner is not handed out again until
    // resetGameObjects frees it.
    runner->setTag(kFalling);
    // Set at once and not at the landing, so that taps and runner checks cease while the runner is
    // still dropping.
    failed_ = true;
}

void LayerGame4Bridges::gameFailed() {
    if (!beginLoss()) return;
    ++losses_;
    LayerGameBasicClass::gameFailed();
    // The other runners have kept moving during the fall, since fall stops only the screen's own
    // actions.
    for (Sprite* runner : runners_) runner->stopAllActions();
    disableTouches();
    shakeScreen();
    showSplashScreen();
    stopSoundEffectChopper();
    playSoundEffectGameFailureCollision();
    runAction(sequence(delay(offersDelay_), call([this] { showGameFailedOffers(); })));
}

void LayerGame4Bridges::CallBackZUBPopup(int popupId, int button) {
    LayerGameBasicClass::CallBackZUBPopup(popupId, button);
    const bool ended =
        (popupId == kPopupContinueOffer && button == ZUBPopUp::kButtonClose) || popupId == kPopupGameOver;
    // The runners are cleared only when the game is really over; an accepted continue does not
    // clear them here.
    if (ended) resetGameObjects();
}

void LayerGame4Bridges::playSoundEffectChopper() {
    // Only one sound id is kept, so the earlier sound must be stopped before its id is
    // overwritten. Each wave comes through here.
    stopSoundEffectChopper();
    const std::string file = settings().valueForKey(key("SOUND_CHOPPER_FILENAME"));
    if (file.empty()) return;
    chopperSoundId_ = SharedZUBAudioManager()->playSoundEffect(filePath(file).c_str(), true);
}

void LayerGame4Bridges::stopSoundEffectChopper() {
    if (chopperSoundId_ != 0) SharedZUBAudioManager()->stopSoundEffect(chopperSoundId_);
    // Zero means that no sound is held, which makes a second stop do nothing.
    chopperSoundId_ = 0;
}
