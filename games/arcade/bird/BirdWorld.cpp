// The flying game's world: the scrolling scenery, the character with its wings and eyes, the fall, and the
// speeds that the scenery and the poles take.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "framework/settings/LeadingNumber.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/bird/LayerGameJumpyBird.h"
#include "games/arcade/common/NodeBox.h"

using namespace engine;
using arcade::boxHeight;
using arcade::boxWidth;

namespace {

// Scenery strips end this far right, in window widths.
constexpr float kCloudStripEnd = 5, kGroundStripEnd = 1.5f;
// The gap is in window widths, the jitter in seconds added to a move.
constexpr float kCloudGap = 0.45f, kCloudJitter = 1;
// Moves in one accelerating fall. With the default start of 0.02 and growth of 1.05, the first 26
// already add up to more than a window height.
constexpr int kAcceleratingSteps = 100;
// How long the closed eyes stay shut.
constexpr float kBlink = 0.2f;
// The most sprites a scenery strip is made of, whatever its pictures and gaps.
constexpr int kMostStripSprites = 200;

}  // namespace

// Height of the upper edge of the second ground strip, on which bushes and trees stand; 0 when
// that strip has no picture.
float LayerGameJumpyBird::groundTop() const {
    return ground2_.empty() ? 0 : ground2_.front()->position().y + boxHeight(ground2_.front()) / 2;
}

// Puts the character and the speeds back to the start of a round. The current speed returns to the
// base, not to the configured speed, so a continued game keeps its steady speed-up; giveUpGame
// resets the model first to lose it. Only numbers change here: the strips keep their old pace
// until fixSpeed runs. The first call comes from loadBackground, before the character exists,
// hence the check.
void LayerGameJumpyBird::initGameData() {
    if (bird_) bird_->setPosition(bird_->contentSize().width, window_.height / 2);
    failed_ = false;
    taps_ = 0;
    speed_.current = speed_.base;
    poleSpeed_ = speed_.base;
    cloudFactor_ = 4 * speed_.base;
    treeFactor_ = speed_.base * s_.treesFactor;
    giftTime_ = 4 * speed_.base;
    cloudEnd_ = kCloudStripEnd * window_.width;
    treeEnd_ = window_.width * s_.treesWidth;
    riseFinished_ = false;
}

void LayerGameJumpyBird::loadBackground() {
    const float w = window_.width, h = window_.height;
    const std::string backdrop = image("GAMEJB_BACKGROUND_IMAGE_FILENAME");
    const auto fill = [&](Sprite* sprite, float times) {
        const Size size = sprite->contentSize();
        sprite->setScaleX(size.width > 0 ? times * w / size.width : 1);
        sprite->setScaleY(size.height > 0 ? times * h / size.height : 1);
        sprite->setPosition(w / 2, h / 2);
        addChild(sprite);
    };
    cover_ = Sprite::create(backdrop);
    fill(cover_, 4);
    cover_->setVisible(false);
    backdrop_ = Sprite::create(backdrop);
    fill(backdrop_, 1);
    if (s_.backgroundFade)
        backdrop_->runAction(repeatForever(sequence(tintTo(s_.backgroundFadeDuration, s_.backgroundFadeColour),
                                                    tintTo(s_.backgroundFadeDuration, Color3B::white()))));

    polesHeld_ = false;
    initGameData();
    // Turns points into window widths, so distance * k_ * factor is a time in seconds. It has to
    // be set before the strips load, because loadMovingObjects uses it.
    k_ = w > 0 ? 1 / w : 1;

    clouds_ = loadMovingObjects("GAMEJB_MOVING_CLOUD%d_FILENAME", Vec2(0, h * s_.cloudsStart),
                                Vec2(0, h * s_.cloudsEnd), cloudFactor_, kCloudStripEnd * w, kCloudGap, kCloudJitter);
    for (Sprite* cloud : clouds_) {
        const float r = static_cast<float>(uniformDraw());
        // With 160 to 255, a draw of 0.5 gives 207.5, cut to 207. The clamp keeps odd settings
        // inside what eight bits can hold.
        cloud->setOpacity(static_cast<std::uint8_t>(
            std::clamp(std::trunc(static_cast<float>(s_.cloudOpacityFrom) +
                                  r * static_cast<float>(s_.cloudOpacityTo - s_.cloudOpacityFrom)),
                       0.f, 255.f)));
    }
    ground1_ = loadMovingBackground("GAMEJB_GROUND1_FILENAME", Vec2(0, 0), speed_.current);
    const float top1 = ground1_.empty() ? 0 : ground1_.front()->position().y + boxHeight(ground1_.front()) / 2;
    ground2_ = loadMovingBackground("GAMEJB_GROUND2_FILENAME", Vec2(0, top1), speed_.current);
    const float top2 = groundTop();
    bushes_ = loadMovingBush("GAMEJB_BUSH1_FILENAME", Vec2(0, top2), speed_.current);
    trees_ = loadMovingObjects("GAMEJB_MOVING_OBJECT%d_FILENAME", Vec2(0, top2), Vec2(0, top2), treeFactor_, treeEnd_,
                               s_.treesGap, 0);
    loadMovingPole();
    animateMovingPole();
    // The ground draws over the poles.
    for (auto* strip : {&ground1_, &ground2_})
        for (Sprite* tile : *strip) reorderChild(tile, 0);
    loadMovingGifts();
    animateMovingGifts();

    flash_ = Sprite::create(ZUBUtils::getFilePath("pixel.png").value_or("pixel.png"));
    flash_->setColor(s_.flashColour);
    flash_->setScaleX(w);
    flash_->setScaleY(h);
    flash_->setPosition(w / 2, h / 2);
    flash_->setVisible(false);
    addChild(flash_);
}

// Two tiles, each scaled to the window's width, follow each other without a gap. While the first
// moves from the middle to the left, the second moves from the right to the middle; then the first
// jumps to the right and comes in behind it. Both spend `s` seconds on each window width, so they
// stay one width apart. Without a picture the strip is empty.
std::vector<Sprite*> LayerGameJumpyBird::loadMovingBackground(const std::string& key, Vec2 p, float s) {
    const std::string file = image(key);
    if (file.empty()) return {};
    const float w = window_.width;
    std::vector<Sprite*> tiles;
    for (int i = 0; i < 2; ++i) {
        Sprite* tile = Sprite::create(file);
        const float pictureWidth = tile->contentSize().width;
        tile->setScale(pictureWidth > 0 ? w / pictureWidth : 1);
        addChild(tile);
        tiles.push_back(tile);
    }
    const float y = p.y + boxHeight(tiles[0]) / 2;
    const Vec2 left(p.x - w / 2, y), middle(w / 2 + p.x, y), right(1.5f * w + p.x, y);
    tiles[0]->setPosition(middle);
    tiles[1]->setPosition(right);
    tiles[0]->runAction(repeatForever(sequence(moveTo(s, left), place(right), moveTo(s, middle))));
    tiles[1]->runAction(repeatForever(sequence(moveTo(s, middle), moveTo(s, left), place(right))));
    return tiles;
}

// Fills a strip with sprites picked at random from numbered pictures. Numbers run from 1 and stop
// at the first key without a picture, so a hole in the numbering hides all later ones. The pattern
// must contain "%d", since the replacement throws without it. Only the heights of `from` and `to`
// span a range; the strip begins at from.x and ends at `end`.
std::vector<Sprite*> LayerGameJumpyBird::loadMovingObjects(const std::string& pattern, Vec2 from, Vec2 to, float factor,
                                                           float end, float gap, float jitter) {
    std::vector<std::string> names;
    for (int n = 1;; ++n) {
        std::string key = pattern;
        key.replace(key.find("%d"), 2, std::to_string(n));
        const std::string file = image(key);
        if (file.empty()) break;
        names.push_back(file);
    }
    std::vector<Sprite*> sprites;
    if (names.empty()) return sprites;
    int previous = -1;
    const auto r = [] { return static_cast<float>(uniformDraw()); };
    // Drawn in double: a draw just under 1 rounds to 1.0f in float and would index one past the end.
    const auto pick = [&names] {
        const auto i = static_cast<std::size_t>(uniformDraw() * static_cast<double>(names.size()));
        return static_cast<int>(std::min(i, names.size() - 1));
    };
    for (float x = from.x; x < end && static_cast<int>(sprites.size()) < kMostStripSprites;) {
        // With two or more pictures, the draw is repeated until it differs from the neighbour's.
        int i = pick();
        while (names.size() > 1 && i == previous) i = pick();
        previous = i;
        Sprite* sprite = Sprite::create(names[static_cast<std::size_t>(i)]);
        sprite->setFlippedX(r() < 0.5f);
        sprite->setScale(0.8f + 0.2f * r());
        const float y = from.y + r() * (to.y - from.y) + boxHeight(sprite) / 2;
        sprite->setPosition(x, y);
        addChild(sprite);
        const float leftEnd = -boxWidth(sprite) / 2;
        // One lap: out past the left edge, a jump to the strip's end, and back to the starting
        // place. With a window 1000 wide and factor 10, a cloud at 2000 that leaves at -50 needs
        // 2050 / 1000 * 10 = 20.5 seconds for the first part, plus up to `jitter` seconds. The
        // jitter is drawn once, when the action is built, so each lap repeats it.
        sprite->runAction(
            repeatForever(sequence(moveTo((x - leftEnd) * k_ * factor + r() * jitter, Vec2(leftEnd, y)),
                                   place(Vec2(end, y)), moveTo((end - x) * k_ * factor + r() * jitter, Vec2(x, y)))));
        sprites.push_back(sprite);
        // A gap of nothing would stack every sprite on one spot for ever.
        if (gap <= 0) break;
        // Neighbours stand between one and two gaps apart: for clouds 0.45 to 0.9 window widths.
        x += window_.width * (gap + r() * gap);
    }
    return sprites;
}

// Lays one picture many times in a dense row. Here `s` is the time for the whole strip, not for
// one window width, as the moves divide by `end`.
std::vector<Sprite*> LayerGameJumpyBird::loadMovingBush(const std::string& key, Vec2 p, float s) {
    std::vector<Sprite*> bushes;
    const std::string file = image(key);
    if (file.empty()) return bushes;
    const float end = window_.width * s_.bushWidth;
    const auto r = [] { return static_cast<float>(uniformDraw()); };
    for (float x = p.x; x < end && static_cast<int>(bushes.size()) < kMostStripSprites;) {
        Sprite* bush = Sprite::create(file);
        bush->setFlippedX(r() < 0.5f);
        bush->setScale(0.5f + 0.5f * r());
        const float y = p.y + boxHeight(bush) / 2;
        bush->setPosition(x, y);
        addChild(bush);
        const float leftEnd = -boxWidth(bush) / 2;
        bush->runAction(repeatForever(sequence(moveTo((x - leftEnd) / end * s, Vec2(leftEnd, y)), place(Vec2(end, y)),
                                               moveTo((end - x) / end * s, Vec2(x, y)))));
        bushes.push_back(bush);
        // The step is 0.15 to 0.25 of the unscaled picture width, while a bush is drawn at half
        // that width or more, so neighbours overlap. A picture 200 wide gives steps of 30 to 50
        // under bushes at least 100 wide.
        const float step = bush->contentSize().width * 0.5f * (0.3f + 0.2f * r());
        // A bush without width would never fill its strip.
        if (step <= 0) break;
        x += step;
    }
    return bushes;
}

// Rebuilds a sprite's lap from where it stands, since a running move keeps the duration it was
// made with. Nothing jumps on screen: the present place becomes the point where the lap closes. A
// ground tile at 300 in a window 1000 wide, at 2.5 seconds a width, takes 2 seconds to -500, jumps
// to 1500 and takes 3 seconds back to 300.
void LayerGameJumpyBird::loop(Sprite* sprite, float end, float secondsPerWidth, float jitter) {
    const Vec2 at = sprite->position();
    const float leftEnd = -boxWidth(sprite) / 2;
    sprite->stopAllActions();
    sprite->runAction(repeatForever(
        sequence(moveTo((at.x - leftEnd) * k_ * secondsPerWidth + static_cast<float>(uniformDraw()) * jitter,
                        Vec2(leftEnd, at.y)),
                 place(Vec2(end, at.y)),
                 moveTo((end - at.x) * k_ * secondsPerWidth + static_cast<float>(uniformDraw()) * jitter, at))));
}

// Carries the speed fields over to the moving sprites. Call it after initGameData or applySpeeds,
// because it reads the factors they set. Poles are stored two to a pair, so the loop visits half
// as many pairs as sprites.
void LayerGameJumpyBird::fixSpeed() {
    for (std::size_t pair = 0; pair * 2 < poles_.size(); ++pair) movePair(pair);
    for (Sprite* cloud : clouds_) loop(cloud, cloudEnd_, cloudFactor_, 1);
    for (Sprite* tree : trees_) loop(tree, treeEnd_, treeFactor_, 0);
    for (auto* strip : {&ground1_, &ground2_})
        for (Sprite* tile : *strip) loop(tile, kGroundStripEnd * window_.width, speed_.current, 0);
    for (Sprite* bush : bushes_) loop(bush, window_.width * s_.bushWidth, speed_.current * s_.bushFactor, 0);
}

// Freezes the scenery where it is; fixSpeed sets it moving again. Coins tagged kWithdrawn keep
// their actions.
void LayerGameJumpyBird::stopMovement() {
    for (Sprite* pole : poles_) pole->stopAllActions();
    for (Sprite* coin : coinSprites_)
        if (coin->tag() != kWithdrawn) coin->stopAllActions();
    for (auto* group : {&clouds_, &trees_, &ground1_, &ground2_, &bushes_})
        for (Sprite* sprite : *group) sprite->stopAllActions();
}

// The character

void LayerGameJumpyBird::loadBird() {
    bird_ = Sprite::create(image("GAMEJB_BIRD1_FILENAME"));
    addChild(bird_);
    // The wing, both closed eyes and the shield are children placed at the body's middle, so they
    // move, turn and scale with it.
    const Size body = bird_->contentSize();
    const auto part = [&](const char* key) {
        Sprite* sprite = Sprite::create(image(key));
        sprite->setPosition(body.width / 2, body.height / 2);
        bird_->addChild(sprite);
        return sprite;
    };
    wing_ = part("GAMEJB_BIRD2_FILENAME");
    eyes1_ = part("GAMEJB_BIRD1_EYES_CLOSED_FILENAME");
    eyes2_ = part("GAMEJB_BIRD2_EYES_CLOSED_FILENAME");
    shield_ = part("GAMEJB_SHIELD_FILENAME");
    shield_->setOpacity(0);
    wing_->setVisible(false);
    eyes2_->setVisible(false);
    eyes1_->setOpacity(0);
    bird_->setPosition(body.width, window_.height / 2);
    // The character is as wide as a fraction of a pole; without poles or a body picture it keeps its size.
    const float poleWidth = poles_.empty() ? 0 : boxWidth(poles_.front());
    // A pole 100 wide and a size of 0.75 make a body picture 150 wide scale to 0.5. The poles must
    // therefore be loaded before the character. The scale is kept so that continuing or giving up
    // can undo a change of size.
    baseScale_ = poleWidth > 0 && body.width > 0 ? poleWidth * s_.birdSize / body.width : 1;
    bird_->setScale(baseScale_);
    finger1_ = Sprite::create(image("GAMEJB_FINGER1_FILENAME"));
    finger2_ = Sprite::create(image("GAMEJB_FINGER2_FILENAME"));
    for (Sprite* finger : {finger1_, finger2_}) {
        finger->setVisible(false);
        addChild(finger);
    }
    if (s_.hideDuringDemo) bird_->setVisible(false);
}

// Flaps by showing body and wing in turn, each for one wing frame. It first stops every action of
// the body, a move, turn or fall included, so callers start such actions after it. It leaves
// lowering_ as it was; holdBird clears that flag separately.
void LayerGameJumpyBird::animateBird() {
    const float f = s_.wingsSpeed > 0 ? 1 / s_.wingsSpeed : 1;
    for (Sprite* sprite : {bird_, wing_, eyes1_, eyes2_}) sprite->stopAllActions();
    bird_->runAction(repeatForever(sequence(fadeTo(0, 0), delay(f), fadeTo(0, 255), delay(f))));
    wing_->setVisible(true);
    wing_->setOpacity(0);
    wing_->runAction(repeatForever(sequence(fadeTo(0, 255), delay(f), fadeTo(0, 0), delay(f))));
    eyes1_->setOpacity(0);
    eyes1_->runAction(repeatForever(sequence(delay(s_.blinkPeriod), fadeTo(0, 255), delay(kBlink), fadeTo(0, 0))));
    eyes2_->setOpacity(0);
    // The default 15 frames a second over 0.2 seconds give 3 blinks.
    const int blinks = std::max(0, framework::wholeNumber(s_.wingsSpeed * kBlink));
    eyes2_->runAction(
        repeatForever(sequence(delay(s_.blinkPeriod), fadeTo(0, 255), blink(kBlink, blinks), fadeTo(0, 0))));
}

// The fall

void LayerGameJumpyBird::scheduleFallAfterTouch() {
    riseFinished_ = false;
    // Each tap replaces the fall still to come, so only the latest tap's delay counts. The timer
    // runs on the layer, not on the character.
    stopActionByTag(kFallStartTag);
    runAction(sequence(delay(s_.flyDuration + s_.gravityDelay), call([this] {
                           riseFinished_ = true;
                           // With keepStraight and a finger still down, nothing falls yet:
                           // riseFinished_ tells touchesEnded to start the fall on release.
                           if (!(s_.keepStraight && !fingerUp_)) startBirdLowering();
                       })))
        ->setTag(kFallStartTag);
}

void LayerGameJumpyBird::startBirdLowering() {
    // Relative moves add up, so a fall already running has to end before another starts.
    stopBirdLowering();
    lowering_ = true;
    const float h = window_.height, b = speed_.base;
    if (!s_.newGravity) {
        // By default the character sinks 0.16 of the window every 2.5 * 0.25 = 0.625 seconds. The
        // time follows the base speed, so a speed gift does not hasten the fall.
        bird_->runAction(repeatForever(moveBy(b * s_.gravitySpeed, Vec2(0, -h * s_.gravityScreen))))->setTag(kFallTag);
        return;
    }
    std::vector<FiniteAction*> steps;
    float distance = h * s_.newGravityStart;
    // Every step lasts equally long, by default 0.0625 seconds, and only the distance grows, which
    // makes the fall accelerate.
    const float step = b * s_.gravitySpeed * s_.newGravityDuration;
    for (int i = 0; i < kAcceleratingSteps; ++i) {
        steps.push_back(moveBy(step, Vec2(0, -distance)));
        distance *= s_.newGravityScalar;
    }
    bird_->runAction(sequence(steps))->setTag(kFallTag);
    // The nose turns in two stages beside the moves. It has its own tag, so stopping a fall has to
    // stop both.
    bird_
        ->runAction(sequence(delay(s_.flyDuration * s_.fallAngleDelay), rotateTo(s_.flyDuration, 0.66f * s_.fallAngle),
                             rotateTo(s_.flyDuration, s_.fallAngle)))
        ->setTag(kFallTurnTag);
}

void LayerGameJumpyBird::stopBirdLowering() {
    lowering_ = false;
    bird_->stopActionByTag(kFallTag);
    bird_->stopActionByTag(kFallTurnTag);
}

void LayerGameJumpyBird::restartFall() {
    // A running fall was built from the old base speed; one that has not begun will read the new
    // base anyway. An accelerating fall starts over from its first, shortest step.
    if (lowering_) startBirdLowering();
}

// Speeds

void LayerGameJumpyBird::startAutoSpeedUp() {
    // Starting twice must not leave two timers, which would speed the game up twice a period.
    stopAutoSpeedUp();
    runAction(repeatForever(sequence(delay(s_.speedUpPeriod), call([this] { speedUpBirdAuto(); }))))
        ->setTag(kAutoSpeedTag);
}

void LayerGameJumpyBird::stopAutoSpeedUp() {
    stopActionByTag(kAutoSpeedTag);
}

// Copies the current speed into the scenery's fields; the sprites follow only at the next
// fixSpeed. Clouds take four times as long per width as poles. The flag decides whether
// treesFactor counts: both speed-ups pass false, the step back passes true.
void LayerGameJumpyBird::applySpeeds(bool treeFactor) {
    poleSpeed_ = speed_.current;
    cloudFactor_ = 4 * speed_.current;
    treeFactor_ = treeFactor ? speed_.current * s_.treesFactor : speed_.current;
}

void LayerGameJumpyBird::speedUpBirdAuto() {
    // False means that no speed changed, so the laps and the fall are left running undisturbed.
    if (!speed_.speedUpOngoing(taps_)) return;
    applySpeeds(false);
    fixSpeed();
    restartFall();
}

void LayerGameJumpyBird::speedUpBird() {
    speed_.speedUpGift();
    applySpeeds(false);
    fixSpeed();
    restartFall();
    // Another gift puts the step back off by a full speedDuration. Two gifts from 2.5 lead to
    // 1.875 and 1.40625.
    stopActionByTag(kSlowDownTag);
    runAction(sequence(delay(s_.speedDuration), call([this] { slowDownBird(); })))->setTag(kSlowDownTag);
}

// Undoes one gift step at a time and books the next while the speed is still below the base: from
// 1.40625 to 1.875, then to 2.5 one speedDuration later, if the base has stayed at 2.5. The action
// that called it is at its end, so no tag needs stopping first.
void LayerGameJumpyBird::slowDownBird() {
    const bool again = speed_.slowDown();
    applySpeeds(true);
    restartFall();
    fixSpeed();
    if (again) runAction(sequence(delay(s_.speedDuration), call([this] { slowDownBird(); })))->setTag(kSlowDownTag);
}
