/*
 * Scrolls a world of platforms, mines and clouds past a helicopter that itself only moves
 * sideways. loadInfo fills set_ and the spacings, and loadBackground builds the sprites from them.
 * playGame starts the rotor and, after a pause, startMapAnimationDown, which gathers speed in
 * steps. A drift that reaches a wall and a hit found by checkGame both end in gameFailed, which
 * sends the scenery upwards until the ground is back and the crash plays out. Scroll actions get
 * their durations from speed_ when they are made, so a new speed takes hold only once they are
 * stopped and built again.
 */
#include "games/arcade/copter/LayerGameCopter.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/particles/ParticlePresets.h"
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

// Counts beyond these are taken as these: a settings file cannot make the screen build without end.
constexpr int kMostPairs = 50, kMostClouds = 50, kMostFrames = 30;
// In seconds, like the three constants after it. It serves both as the pause between two speed
// steps and as the pause between a tap and the new drift.
constexpr float kStep = 0.1f;
constexpr float kHomeReturn = 0.3f;
constexpr float kSpinTime = 0.5f;
constexpr float kFireLinger = 3;
constexpr int kFireParticles = 60;

// This and bottom() take the position as the middle of the box, in the parent's coordinates.
// Compare only nodes with the same parent, as the helicopter frames and the platforms have.
float top(const Node* node) {
    return node->position().y + boxHeight(node) / 2;
}
float bottom(const Node* node) {
    return node->position().y - boxHeight(node) / 2;
}
// The spacing of n things spread over a length, one at each end: with fewer than two the length itself.
float spacing(float length, int n) {
    // For example, 5 things over 1000 stand 250 apart, at 0, 250, 500, 750 and 1000. One thing
    // gets 1000, which also avoids a division by zero.
    return n > 1 ? length / static_cast<float>(n - 1) : length;
}

}  // namespace

LayerGameCopter* LayerGameCopter::create() {
    return make<LayerGameCopter>();
}

Scene* LayerGameCopter::scene() {
    return sceneWith(create());
}

// The base class loads first, so the check of baseSpeed_ at the end has the last word. The counts
// must be clamped before the spacings are worked out from them.
void LayerGameCopter::loadInfo() {
    LayerGameBasicClass::loadInfo();
    const ZUBSettings& s = settings();
    const auto f = [&](const char* name, float def) { return s.floatForKey(key(name), def); };
    // Without their keys both counts are 0: the game then has no clouds and no platforms, and
    // checkGame returns at once.
    set_.clouds = std::clamp(s.integerForKey(key("CLOUDS_COUNT_ON_SCREEN"), 0), 0, kMostClouds);
    set_.surfaces = std::clamp(s.integerForKey(key("SURFACES_COUNT_ON_SCREEN"), 0), 0, kMostPairs);
    set_.cloudOpacityMin = f("CLOUDS_OPACITY_MIN", 30);
    set_.cloudOpacityMax = f("CLOUDS_OPACITY_MAX", 70);
    set_.cloudInset = f("CLOUDS_POSITION_PERCENT", 0.1f);
    set_.surfaceMin = f("SURFACES_PERCENT_MIN", 0);
    set_.surfaceMax = f("SURFACES_PERCENT_MAX", 0);
    set_.surfaceGap = f("SURFACES_DISTANCE", 0);
    set_.showFrom = f("SURFACE_SHOW_START_POS_PERCENT", 1.1f);
    set_.minePlace = f("MINE_POSITION_ON_SURFACE", 0.95f);
    set_.mineAngle = f("MINE_ANGLE", 45);
    set_.mineSwingMin = f("MINE_ANGLE_DURATION_MIN", 1.5f);
    set_.mineSwingMax = f("MINE_ANGLE_DURATION_MAX", 2.1f);
    set_.frames = std::clamp(s.integerForKey(key("HELICOPTER_FRAMES"), 3), 0, kMostFrames);
    set_.frameTime = f("HELICOPTER_ANIMATION_SPEED", 0.05f);
    set_.flyAngle = f("HELICOPTER_FLY_ANGLE", 15);
    set_.flyAngleTime = f("HELICOPTER_FLY_ANGLE_DURATION", 0.3f);
    set_.driftTime = f("HELICOPTER_EASEIN_DURATION", 1);
    set_.driftRate = f("HELICOPTER_FRATE_DURATION", 2);
    set_.driftExtra = f("HELICOPTER_COLLISION_EXTRA", 0.25f);
    set_.delayBeforeFly = f("HELICOPTER_DELAY_BEFORE_FLY", 0.75f);
    set_.speedUp = f("HELICOPTER_FLY_SPEEDUP", 1.25f);
    set_.crashTime = f("HELICOPTER_CRASH_DURATION", 0.3f);
    set_.fire = s.boolForKey(key("HELICOPTER_CRASH_FIRE_ANIMATION_ENABLED"));
    set_.gameOverDelay = f("GAME_OVER_DELAY_BEFORE_POPUP", 1.5f);
    set_.forgiveness = f("COLLISION_FAILURE_FORGIVENESS", 0.05f);
    cloudSpacing_ = spacing(window_.height, set_.clouds);
    surfaceSpacing_ = spacing(window_.height, set_.surfaces);
    if (set_.speedUp <= 1) logWarning("copter: a speed-up of {} reaches full speed at once", set_.speedUp);
    // A world that does not move would never bring the helicopter anywhere.
    if (baseSpeed_ <= 0) baseSpeed_ = speed_ = 0.01f * window_.height;
}

// The scenery

void LayerGameCopter::loadBackground() {
    // The order matters: initHelicopter measures its home from the ground, and the mine proxy is
    // scaled by mineWidth_, which initSurfaces sets.
    LayerGameBasicClass::loadBackground();
    ground_ = Sprite::create(gamePicture("GROUND1_IMAGE_FILENAME"));
    ground_->setScale(backgroundScale_);
    ground_->setPosition(window_.width / 2, boxHeight(ground_) / 2);
    addChild(ground_);
    initClouds();
    initSurfaces();
    initHelicopter();
    mineProxy_ = Sprite::create(filePath(ZUBUtils::fileImgExt("p")));
    const float proxyWidth = mineProxy_->contentSize().width;
    // mineWidth_ is measured inside a platform, so the platform's scale is applied once more to
    // get the width on the screen. With no platforms it is 0 and the proxy shrinks to nothing.
    mineProxy_->setScale(proxyWidth > 0 ? mineWidth_ * backgroundScale_ / proxyWidth : 0);
    mineProxy_->setVisible(false);
    addChild(mineProxy_);
    Sprite* hint = Sprite::create(gamePicture("HINT_FILENAME"));
    addChild(hint);
    hint_.attach(hint);
    const ZUBSettings& s = settings();
    hint_.setTiming(
        {.slide = s.floatForKey(key("HINT_DURATION"), 0.5f), .easeRate = s.floatForKey(key("HINT_EASE_FRATE"), 2)});
}

std::uint8_t LayerGameCopter::cloudOpacity() const {
    const float value = Random::shared().between(set_.cloudOpacityMin, set_.cloudOpacityMax);
    // Clamped before the cast, because converting a float outside the range of the integer type is
    // undefined.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// Odd clouds stand near the left wall and even ones near the right. With a window 1000 wide, an
// inset of 0.1 and a cloud 200 wide, the centres are at 200 and 800, which leaves 100 free at the
// wall. Clouds no higher than showFrom start invisible and get an opacity when they come round
// again.
void LayerGameCopter::placeCloud(std::size_t i, float showFrom) {
    Sprite* cloud = clouds_[i];
    const float w = boxWidth(cloud);
    const float x =
        i % 2 == 1 ? window_.width * set_.cloudInset + w / 2 : (1 - set_.cloudInset) * window_.width - w / 2;
    const float y = static_cast<float>(i) * cloudSpacing_;
    cloud->setPosition(x, y);
    cloud->setOpacity(y > showFrom ? cloudOpacity() : 0);
}

void LayerGameCopter::initClouds() {
    cloudImages_ = countGameKeys("CLOUD", "_FILENAME");
    logInfo("clouds count {}", cloudImages_);
    if (cloudImages_ == 0) return;
    // Twice the count for one screen, so that the column reaches well above the window and a cloud
    // can jump back to the top unseen.
    for (int i = 0; i < 2 * set_.clouds; ++i) {
        const int n = randomNumber(cloudImages_);
        Sprite* cloud = Sprite::create(gamePicture(("CLOUD" + std::to_string(n) + "_FILENAME").c_str()));
        cloud->setScale(backgroundScale_);
        addChild(cloud);
        clouds_.push_back(cloud);
        // The cloud must already be in clouds_, since placeCloud finds it by index.
        placeCloud(clouds_.size() - 1, window_.height / 2);
    }
}

// The left platform is shifted by a random share of its own width, and the right one follows from
// it, so the gap keeps its size wherever it lies. With platforms 600 wide, a share of 0, a gap of
// 0.2 and a window 1000 wide, the centres are at 0 and 800 and the gap runs from 300 to 500.
void LayerGameCopter::placePair(std::size_t pair, float y, float showFrom) {
    Sprite* left = surfaces_[2 * pair];
    Sprite* right = surfaces_[2 * pair + 1];
    const float f = Random::shared().between(set_.surfaceMin, set_.surfaceMax);
    left->setPosition(f * boxWidth(left), y);
    right->setPosition(left->position().x + boxWidth(left) / 2 + set_.surfaceGap * window_.width + boxWidth(right) / 2,
                       y);
    // Opacity is more than looks here: checkGame passes over platforms with opacity 0, so a hidden
    // pair can neither be hit nor score. The mines are set one by one along with their platform.
    const std::uint8_t opacity = y > showFrom ? 255 : 0;
    for (Sprite* platform : {left, right}) {
        platform->setOpacity(opacity);
        for (Node* mine : platform->children()) mine->setOpacity(opacity);
    }
}

void LayerGameCopter::initSurfaces() {
    const std::string surface = gamePicture("SURFACE_FILENAME");
    const std::string mine = gamePicture("MINE_FILENAME");
    // Each turn adds a pair, so the limit of 50 means at most 100 pairs, or 200 platforms.
    // surfaces_ must keep the order left, right, because other methods find a pair at 2 * pair and
    // 2 * pair + 1.
    for (int i = 0; i < 2 * set_.surfaces; ++i) {
        Sprite* left = Sprite::create(surface);
        Sprite* right = Sprite::create(surface);
        left->setTag(kUnscored);
        // The right platform starts as scored and is never set back, so a pair gives its point
        // through the left one alone.
        right->setTag(kScored);
        const float swing = Random::shared().between(set_.mineSwingMin, set_.mineSwingMax);
        for (Sprite* platform : {left, right}) {
            platform->setScale(backgroundScale_);
            Sprite* m = Sprite::create(mine);
            m->setScale(backgroundScale_);
            const Size size = platform->contentSize();
            // Mirrored for the right platform: 0.95 of the width on the left one and 0.05 on the
            // right one, both next to the gap.
            const float along = platform == left ? set_.minePlace : 1 - set_.minePlace;
            m->setPosition(size.width * along, size.height / 2);
            m->runAction(repeatForever(sequence(rotateTo(swing, set_.mineAngle), delay(0.1f * set_.mineSwingMin),
                                                rotateTo(swing, -set_.mineAngle), delay(0.1f * set_.mineSwingMin))));
            platform->addChild(m);
            // Taken once, from the first mine, before its swing has begun to turn it.
            if (mineWidth_ == 0) mineWidth_ = boxWidth(m);
            addChild(platform);
            surfaces_.push_back(platform);
        }
        // Pairs at or below the show height start hidden, which gives the player a free run at
        // first. With a window 1000 high, 5 surfaces and 1.1, the pairs from 0 to 1000 are hidden
        // and the one at 1250 is the first to show.
        placePair(static_cast<std::size_t>(i), static_cast<float>(i) * surfaceSpacing_, set_.showFrom * window_.height);
    }
}

void LayerGameCopter::initHelicopter() {
    const std::string pattern = settings().valueForKey(key("HELICOPTER_FILE_TEMPLATE"), "helicopter%d");
    // The files are numbered from 1. All frames lie on top of each other and get the same moves
    // and turns, so frames_[0] can stand for the helicopter wherever its place or size is needed.
    for (int i = 1; i <= set_.frames; ++i) {
        const std::string file = filePath(ZUBUtils::fileImgExt(numbered(pattern, i)));
        Sprite* frame = Sprite::create(file);
        frame->setScale(backgroundScale_);
        frame->setVisible(i == 1);
        addChild(frame);
        frames_.push_back(frame);
    }
    if (frames_.empty()) {
        logWarning("copter: the helicopter has no frames");
        return;
    }
    // A little left of the ground's middle, with the lower edge of the frame level with the
    // ground's centre.
    home_ =
        Vec2(ground_->position().x - 0.1f * boxWidth(frames_[0]), ground_->position().y + boxHeight(frames_[0]) / 2);
    for (Sprite* frame : frames_) frame->setPosition(home_);
}

// A game

void LayerGameCopter::playButton(MenuItem* sender) {
    LayerGameBasicClass::playButton(sender);
    startGame();
}

void LayerGameCopter::startGame() {
    failures_ = 0;
    startWithHint();
}

// Puts the world back for a new round. The running actions are stopped before anything is placed,
// or an old scroll would go on moving a platform from its new place.
void LayerGameCopter::resetGameObjects() {
    moved_ = false;
    // What is left of the last fall's rush upwards would carry the new world away.
    stopActionByTag(kSpeedStepTag);
    stopMapAnimation();
    for (std::size_t pair = 0; pair < surfaces_.size() / 2; ++pair) {
        placePair(pair, static_cast<float>(pair) * surfaceSpacing_, set_.showFrom * window_.height);
        surfaces_[2 * pair]->setTag(kUnscored);
    }
    // This stops all actions of the frames, so it must come before the moves home that start next.
    stopHelicopterAnimation();
    for (Sprite* frame : frames_) {
        frame->setFlippedX(false);
        frame->runAction(together(moveTo(kHomeReturn, home_), rotateTo(kHomeReturn, 0)));
    }
    if (fire_) {
        // The old fire stops giving off particles and removes itself after kFireLinger seconds.
        // fire_ is cleared at once, so the next crash makes its own fire and does not touch this
        // one.
        fire_->stopSystem();
        ParticleSystem* fire = fire_;
        fire_ = nullptr;
        fire->runAction(sequence(delay(kFireLinger), removeSelf()));
    }
    for (std::size_t i = 0; i < clouds_.size(); ++i) placeCloud(i, set_.showFrom * window_.height);
}

void LayerGameCopter::touchesBegan(const std::vector<Touch*>& touches) {
    LayerGameBasicClass::touchesBegan(touches);
    if (!playing_ || failed_) return;
    // The tap that puts the hint away only starts play; it does not turn the helicopter.
    if (hint_.isShown()) {
        hideHintAndStartPlay();
        return;
    }
    if (frames_.empty()) return;
    playSoundEffectGameTap();
    // Read before the flip: a flipped frame was heading left, so the turn must go right.
    const bool wasFlipped = frames_[0]->isFlippedX();
    for (Sprite* frame : frames_) frame->setFlippedX(!frame->isFlippedX());
    setCopterAngle();
    // On the layer this tag marks a turn still waiting, while on the frames it marks the drift
    // itself. After two quick taps only the later turn is carried out. Until then the old drift
    // goes on, as moveCopter is what stops it.
    stopActionByTag(kDriftTag);
    Action* turn = runAction(sequence(delay(kStep), call([this, wasFlipped] {
                                          if (wasFlipped)
                                              moveCopterRight();
                                          else
                                              moveCopterLeft();
                                      })));
    turn->setTag(kDriftTag);
}

void LayerGameCopter::playGame() {
    if (hint_.hint()) hint_.hint()->setVisible(false);
    startHelicopterAnimation();
    playSoundEffectChopper();
    disableTouches();
    // The start is a hundredth of full speed. With a speed-up of 1.25 it takes 21 multiplications,
    // the first made at once, so full speed comes about 2 seconds after the scroll begins.
    speed_ = baseSpeed_ / 100;
    if (speed_ <= 0) speed_ = 0.01f * window_.height;
    if (scoreLabel_) scoreLabel_->runAction(fadeTo(1.5f, 255));
    // Touches stay off until the world starts to move, so no tap can send the helicopter sideways
    // while it waits.
    runAction(sequence(delay(set_.delayBeforeFly), call([this] {
                           startGameActions();
                           enableTouches();
                       })));
}

void LayerGameCopter::startHelicopterAnimation() {
    const std::size_t n = frames_.size();
    if (n <= 1) return;
    const float t = set_.frameTime;
    for (std::size_t i = 0; i < n; ++i) {
        Sprite* frame = frames_[i];
        frame->setVisible(i == 0);
        // The waits before and after make every frame's loop equally long, which keeps them in
        // step. With 3 frames at 0.05 s the second waits 0.05, shows for 0.05 and waits 0.05,
        // while each loop lasts 0.15.
        const float before = static_cast<float>(i) * t, after = static_cast<float>(n - 1 - i) * t;
        frame->runAction(repeatForever(sequence(delay(before), show(), delay(t), hide(), delay(after))));
    }
}

// Ends not only the rotor but also drift, tilt and spin, since it stops every action of the
// frames. Callers start new frame actions after it, not before.
void LayerGameCopter::stopHelicopterAnimation() {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        frames_[i]->stopAllActions();
        frames_[i]->setVisible(i == 0);
    }
}

void LayerGameCopter::startGameActions() {
    for (Sprite* frame : frames_) {
        // Tagged so that moveCopter can end this slow tilt when it starts its own; otherwise two
        // rotations would pull at the same frame.
        Action* lift = frame->runAction(rotateTo(set_.delayBeforeFly + set_.flyAngleTime, set_.flyAngle));
        lift->setTag(kLiftTag);
    }
    startMapAnimationDown();
}

// A speed of 0 gives a time of 0, so the move happens at once instead of dividing by zero.
float LayerGameCopter::travel(float distance) const {
    return speed_ > 0 ? std::max(0.0f, distance / speed_) : 0;
}

// Runs once per speed step. It books the next step, then builds all scrolls afresh from the
// present positions at the present speed. The caller must have stopped the earlier scrolls, as the
// step's callback does.
void LayerGameCopter::startMapAnimationDown() {
    speed_ *= set_.speedUp;
    if (set_.speedUp > 1 && baseSpeed_ > speed_) {
        runAction(sequence(delay(kStep), call([this] {
                               stopMapAnimation();
                               startMapAnimationDown();
                           })))
            ->setTag(kSpeedStepTag);
    } else {
        logInfo("FULL SPEED");
        // A tap while the world gathers speed has already chosen a direction, and that choice
        // stands; otherwise the helicopter sets off to the right.
        if (!moved_) moveCopterRight();
        speed_ = baseSpeed_;
    }
    const float cloudCycle = cloudSpacing_ * static_cast<float>(clouds_.size());
    for (Sprite* cloud : clouds_) {
        const Vec2 at = cloud->position();
        const float h = boxHeight(cloud);
        // The cloud sinks just below the window, jumps up by a whole cycle, takes a new opacity
        // and returns to where the loop began. With 10 clouds 250 apart the cycle is 2500, so a
        // cloud 100 high goes down to -50 and jumps to 2450.
        Action* scroll = cloud->runAction(repeatForever(sequence(
            moveTo(travel(at.y + h / 2), Vec2(at.x, -h / 2)), place(Vec2(at.x, -h / 2 + cloudCycle)),
            call([this, cloud] { cloud->setOpacity(cloudOpacity()); }), moveTo(travel(cloudCycle - at.y), at))));
        scroll->setTag(kScrollTag);
    }
    if (ground_) {
        const Vec2 at = ground_->position();
        const float h = boxHeight(ground_);
        // The ground leaves once and is not repeated; it waits below the window until the fall
        // brings it back.
        ground_->runAction(moveTo(travel(at.y + h / 2), Vec2(at.x, -h / 2)))->setTag(kScrollTag);
    }
    const float pairCycle = surfaceSpacing_ * static_cast<float>(surfaces_.size() / 2);
    for (std::size_t i = 0; i < surfaces_.size(); ++i) {
        Sprite* platform = surfaces_[i];
        const Vec2 at = platform->position();
        const float h = boxHeight(platform);
        const float down = travel(at.y + h / 2), back = travel(pairCycle - at.y);
        const bool left = i % 2 == 0;
        Action* scroll = platform->runAction(
            repeatForever(sequence(moveTo(down, Vec2(at.x, -h / 2)), call([this, left] {
                                       // Called for the left platform only, as one call deals with
                                       // whole pairs.
                                       if (left) rearrangeSurfacePosition();
                                   }),
                                   place(Vec2(at.x, -h / 2 + pairCycle)), fadeTo(0, 255), moveTo(back, at))));
        scroll->setTag(kScrollTag);
    }
}

void LayerGameCopter::stopMapAnimation() {
    for (Sprite* cloud : clouds_) cloud->stopActionByTag(kScrollTag);
    if (ground_) ground_->stopActionByTag(kScrollTag);
    for (Sprite* platform : surfaces_) platform->stopActionByTag(kScrollTag);
}

void LayerGameCopter::rearrangeSurfacePosition() {
    for (std::size_t pair = 0; pair < surfaces_.size() / 2; ++pair) {
        Sprite* left = surfaces_[2 * pair];
        Sprite* right = surfaces_[2 * pair + 1];
        left->setTag(kUnscored);
        // A centre at minus half the height puts the top edge at the window's lower edge. Pairs
        // higher than that may still be in view and are left where they are.
        if (left->position().y > -boxHeight(left) / 2) continue;
        const float f = Random::shared().between(set_.surfaceMin, set_.surfaceMax);
        logInfo("number {:.2f} is between {:.2f} to {:.2f}", f, set_.surfaceMin, set_.surfaceMax);
        for (Sprite* platform : {left, right}) {
            platform->setOpacity(255);
            for (Node* mine : platform->children()) mine->setOpacity(255);
        }
        left->setPosition(f * boxWidth(left), left->position().y);
        right->setPosition(
            left->position().x + boxWidth(left) / 2 + set_.surfaceGap * window_.width + boxWidth(right) / 2,
            right->position().y);
    }
}

// Starts a drift to one wall, replacing the one before. The drift takes driftTime whatever the
// distance, and reaching its end is the crash into the wall, so a player survives only by turning
// in time.
void LayerGameCopter::moveCopter(bool right) {
    if (failed_ || !playing_ || frames_.empty()) return;
    moved_ = true;
    const float w = boxWidth(frames_[0]);
    // With a frame 200 wide, an extra of 0.25 and a window 1000 wide, the centre stops at 950 or
    // 50, so a quarter of the helicopter is past the wall when the crash comes.
    const float x = right ? window_.width - w * (0.5f - set_.driftExtra) : w * (0.5f - set_.driftExtra);
    for (Sprite* frame : frames_) {
        frame->stopActionByTag(kDriftTag);
        frame->stopActionByTag(kLiftTag);
        const Vec2 target(x, frame->position().y);
        Action* drift = frame->runAction(
            sequence(easeIn(moveTo(set_.driftTime, target), set_.driftRate), call([this] { gameFailed(); })));
        drift->setTag(kDriftTag);
        frame->setFlippedX(!right);
        frame->runAction(rotateTo(set_.flyAngleTime, right ? set_.flyAngle : -set_.flyAngle));
    }
}

void LayerGameCopter::setCopterAngle() {
    for (Sprite* frame : frames_) {
        frame->setRotation(0);
        frame->runAction(rotateTo(set_.flyAngleTime, frame->isFlippedX() ? -set_.flyAngle : set_.flyAngle));
    }
}

// The check

void LayerGameCopter::checkGame() {
    if (surfaces_.empty() || failed_ || !playing_ || frames_.empty()) return;
    Sprite* copter = frames_[0];
    const float s = backgroundScale_;
    for (Sprite* platform : surfaces_) {
        // Hidden platforms are those placed below the show height at the start of a round.
        if (platform->opacity() == 0) continue;
        if (!platform->children().empty() && mineProxy_) {
            Node* mine = platform->children().front();
            const Vec2 centre = ZUBUtils::nodeWorldSpacePosition(mine);
            // The swing as a share of its full angle, 0 at rest and 1 or -1 at the ends. A mine
            // angle of 0 is caught before the division.
            const float k = set_.mineAngle != 0 ? mine->rotation() / set_.mineAngle : 0;
            const Size box = mine->boundingBox().size;
            reorderChild(mineProxy_, 0);
            // One invisible proxy serves all mines: it is moved to each in turn just before the
            // overlap test. It sits off the mine's centre and follows the swing. At a scale of 1,
            // a mine 40 wide with a box 60 high has it 10 below the centre at rest.
            mineProxy_->setPosition(centre.x + mineWidth_ * k / 2 - k * box.width * s / 2,
                                    centre.y + mineWidth_ / 2 - box.height * s / 2);
        }
        const bool onScreen = bottom(platform) < window_.height && top(platform) > 0;
        // Platform and mine are tested with different gaps, by default -0.05 and -0.2. Both tests
        // wait until some part of the platform is inside the window.
        if (onScreen && (ZUBUtils::isSpriteOverlapSpriteWithGap(copter, platform, -set_.forgiveness) ||
                         (mineProxy_ && !platform->children().empty() &&
                          ZUBUtils::isSpriteOverlapSpriteWithGap(copter, mineProxy_, -4 * set_.forgiveness)))) {
            gameFailed();
            return;
        }
        // The point is given once the whole helicopter is above the platform's top edge. The tag
        // then keeps later checks from counting the same platform again.
        if (bottom(copter) > top(platform) && platform->tag() == kUnscored) {
            increaseScore();
            platform->setTag(kScored);
        }
    }
}

// The fall

void LayerGameCopter::gameFailed() {
    // Every frame's drift and every check can report the same crash: it is handled once.
    if (failed_ || !playing_) return;
    // Counted here and set back to 0 in startGame alone, so failures add up over the rounds of one
    // game.
    ++failures_;
    LayerGameBasicClass::gameFailed();
    disableTouches();
    stopMapAnimation();
    shakeScreen();
    showSplashScreen();
    // Must come before the spin, which it would otherwise stop, and it also ends the drifts whose
    // last step calls gameFailed.
    stopHelicopterAnimation();
    for (Sprite* frame : frames_) frame->runAction(repeatForever(rotateBy(kSpinTime, 360)))->setTag(kSpinTag);
    stopSoundEffectChopper();
    playSoundEffectGameFailureCollision();
    playSoundEffectGameFailureFallDown();
    // A crash while the world still gathers speed: its next step must not scroll it down again during the fall.
    stopActionByTag(kSpeedStepTag);
    startMapAnimationUp();
}

// The counterpart of startMapAnimationDown, going on from the speed at the crash up to three times
// the base speed. From a full speed of 100 the steps are 125, 156, 195, 244 and 305; the fifth
// passes 300 and is set to 300.
void LayerGameCopter::startMapAnimationUp() {
    speed_ *= set_.speedUp;
    if (set_.speedUp > 1 && speed_ < 3 * baseSpeed_) {
        runAction(sequence(delay(kStep), call([this] {
                               stopMapAnimation();
                               startMapAnimationUp();
                           })))
            ->setTag(kSpeedStepTag);
    } else {
        logInfo("FULL SPEED FALL");
        speed_ = 3 * baseSpeed_;
        if (ground_) {
            // The ground stays still during the speed steps and only now rises to its first place,
            // half its height above the lower edge. Its arrival triggers the crash; if it never
            // left, the travel time is 0 and the crash follows at once.
            ground_->stopAllActions();
            const Vec2 at = ground_->position();
            const float h = boxHeight(ground_);
            ground_
                ->runAction(sequence(moveTo(travel(h / 2 - at.y), Vec2(at.x, h / 2)),
                                     call([this] { startCopterCrashAnimation(); })))
                ->setTag(kScrollTag);
        } else {
            startCopterCrashAnimation();
        }
    }
    const auto rise = [this](Sprite* node) {
        const Vec2 at = node->position();
        // High enough for the whole node to be out of view. These moves do not repeat, so the
        // nodes stay up there until resetGameObjects places them again.
        const float y = 1.5f * window_.height + boxHeight(node) / 2;
        node->runAction(moveTo(travel(y - at.y), Vec2(at.x, y)))->setTag(kScrollTag);
    };
    for (Sprite* cloud : clouds_) rise(cloud);
    for (Sprite* platform : surfaces_) rise(platform);
}

void LayerGameCopter::startCopterCrashAnimation() {
    // A quarter of the ground's height below its centre: a ground 200 high, centred at 100, is
    // struck at 50.
    const float groundY = ground_ ? ground_->position().y - 0.25f * boxHeight(ground_) : 0;
    for (Sprite* frame : frames_) frame->runAction(moveTo(set_.crashTime, Vec2(frame->position().x, groundY)));
    // The layer, not a frame, carries this sequence, because startCopterFireAnimation stops every
    // action of the frames halfway through it. With the defaults the fire starts after 0.3 s and
    // the offers appear 1.5 s later.
    runAction(sequence(delay(set_.crashTime), call([this] {
                           playSoundEffectGameFailureCrash();
                           startCopterFireAnimation();
                       }),
                       delay(set_.gameOverDelay), call([this] { showGameFailedOffers(); })));
}

void LayerGameCopter::startCopterFireAnimation() {
    // Comes before the check of the fire setting, so the spin ends on the ground even when no fire
    // is shown.
    stopHelicopterAnimation();
    if (!set_.fire || frames_.empty()) return;
    if (fire_) fire_->removeFromParent(true);
    // The fire is sized by the helicopter: for a frame 200 wide, particles start at 100 and end at
    // 300, each give or take 100.
    const float w = boxWidth(frames_[0]);
    fire_ = ParticleFire::create(kFireParticles);
    fire_->setStartSize(w / 2);
    fire_->setStartSizeVar(w / 2);
    fire_->setPosVar(Vec2(w / 4, w / 4));
    fire_->setEndSize(1.5f * w);
    fire_->setEndSizeVar(w / 2);
    fire_->setPosition(frames_[0]->position());
    addChild(fire_);
}

void LayerGameCopter::playSoundEffectChopper() {
    // Ends a sound still playing before its id is overwritten, since without the id it could no
    // longer be stopped.
    stopSoundEffectChopper();
    const std::string file = settings().valueForKey(key("SOUND_CHOPPER_FILENAME"));
    if (file.empty()) return;
    chopperSoundId_ = SharedZUBAudioManager()->playSoundEffect(filePath(file).c_str(), true);
}

void LayerGameCopter::stopSoundEffectChopper() {
    // An id of 0 means that no sound is held, so calling this twice does no harm.
    if (chopperSoundId_ != 0) SharedZUBAudioManager()->stopSoundEffect(chopperSoundId_);
    chopperSoundId_ = 0;
}
