/*
 * Flies rockets along a list of points and puts them back at their start, so one object serves
 * many shots. A shot fills path_; changeDirection looks at the first point, and move takes it off,
 * flies there and calls changeDirection again, until an empty path ends in detonation. Every
 * ending stops the actions, hides the rocket and finishes in setStartPosition, which clears the
 * path and the flight flag. The enemy rocket asks the field whether it came down on the town,
 * while the interceptor lengthens its path as long as the last point is on screen.
 */
#include "games/arcade/rockets/LQVNRocket.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/rockets/ParabolaPath.h"
#include "games/arcade/rockets/RocketRules.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

std::string picture(const char* settingsKey, const char* fallback) {
    const std::string value = settings().valueForKey(settingsKey, fallback);
    if (value.empty()) return {};
    const std::string file = ZUBUtils::fileImgExt(value);
    return ZUBUtils::getFilePath(file).value_or(file);
}

constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kTrailParticles = 80, kBurstParticles = 100;
constexpr float kTrailLife = 1.5f, kTrailLifeVar = 0.5f;
constexpr float kBurstLife = 0.8f, kBurstLifeVar = 0.2f;
// The interceptor rests at this turn in its tube.
constexpr float kTubeRotation = 250;
// Interceptors fly on by this much of their last leg while they are on screen.
constexpr float kFlyOn = 1.5f;
// Legs shorter than this do not carry an interceptor any further.
constexpr float kShortestLeg = 0.5f;

const Color4F kHitColour{1, 0.25f, 0, 1};
const Color4F kMissColour{0.89f, 0.79f, 0.121f, 1};
const Color4F kSmokeEnd{0.95f, 0.95f, 0.95f, 0};

}  // namespace

// The base

bool LQVNRocket::initWithImage(const std::string& file) {
    if (!Sprite::init()) return false;
    if (!file.empty()) {
        setPictureName(pictureNameOf(file));
        if (Texture* texture = TextureCache::shared().addImage(file)) setTexture(texture);
    }
    const int damage = settings().integerForKey("IRONDOME_DEFAULT_DAMAGE", 20);
    damage_ = damage > 0 ? damage : 0;
    const float h = contentSize().height;
    trail_ = ParticleMeteor::create(kTrailParticles);
    trail_->setStartColor({1, 0.5f, 0, 1});
    // Sized by the picture's height and then shrunk by the scale below: a height of 20 gives 160,
    // seen as 32 at a scale of 0.2.
    trail_->setStartSize(8 * h);
    trail_->setEndSize(12 * h);
    trail_->setLife(kTrailLife);
    trail_->setLifeVar(kTrailLifeVar);
    trail_->setScale(ZUBUtils::isHD() ? 0.2f : 0.1f);
    // At rotation 0 the nose points right, so the middle of the left edge is the tail.
    trail_->setPosition(0, h / 2);
    trail_->setGravity({-100, 0});
    trail_->setPositionType(ParticleSystem::PositionType::Grouped);
    addChild(trail_);
    setCascadeOpacity(true);
    return true;
}

// The subclasses place and turn the sprite, then call this. Full opacity is restored here because
// every ending has set it to 0.
void LQVNRocket::setStartPosition() {
    inFlight_ = false;
    stopAllActions();
    if (trail_) trail_->resetSystem();
    setOpacity(255);
    path_.clear();
}

void LQVNRocket::shot(Vec2 apex, Vec2 target) {
    // Set before the delay, so a rocket still waiting to start already counts as in flight.
    inFlight_ = true;
    const ParabolaPath parabola(position(), apex, target, Director::shared().visibleSize().height);
    path_ = parabola.getPath(kPathPoints, position().x, target.x);
    runAction(sequence(delay(0.4f + 0.3f * randomThousandth()), call([this] { changeDirection(); })));
}

void LQVNRocket::shotBezier(Vec2 control1, Vec2 control2, Vec2 end) {
    inFlight_ = true;
    // The legs between the control points are never shorter than the curve, so the rocket averages
    // at most speed_: legs of 300 in all at speed 150 take 2 seconds.
    const float length = position().distance(control1) + control1.distance(control2) + control2.distance(end);
    if (speed_ <= 0) {
        detonation(false);
        return;
    }
    runAction(sequence(bezierTo(length / speed_, control1, control2, end), call([this] { detonation(false); })));
}

// Sprite rotation grows clockwise and atan2 counterclockwise, hence the minus: straight up is -90,
// and from (0, 0) to (10, 10) is -45.
float LQVNRocket::headingAngle(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    return -std::atan2(d.y, d.x) * kDegreesPerRadian;
}

void LQVNRocket::changeDirection() {
    if (path_.empty()) {
        detonation(false);
        return;
    }
    const Vec2 next = path_.front();
    // Once the next point is lower, the rocket is past the top of its arc and gives off no new
    // flame.
    if (next.y < position().y && trail_) trail_->stopSystem();
    move(headingAngle(position(), next));
}

void LQVNRocket::move(float angle) {
    if (path_.empty()) return;
    // A rocket without speed gets nowhere: it ends where it is.
    if (speed_ <= 0) {
        detonation(false);
        return;
    }
    const Vec2 next = path_.front();
    // Taken off before the flight, so that changeDirection finds the following point on arrival.
    // Turn and move share one time, 0.5 seconds for 90 points at speed 180, so the new heading is
    // reached only at the end of the leg.
    path_.erase(path_.begin());
    const float t = position().distance(next) / speed_;
    runAction(sequence(together(rotateTo(t, angle), moveTo(t, next)), call([this] { changeDirection(); })));
}

// The burst belongs to the parent because the rocket itself is hidden and sent back at once; the
// place is in the parent's space. Without a parent nothing is shown.
void LQVNRocket::explode(Node* parent, Vec2 at, Color4F start, Color4F end) {
    if (!parent) return;
    ParticleSystem* burst = ParticleExplosion::create(kBurstParticles);
    burst->setStartColorVar({0.05f, 0.05f, 0, 0});
    burst->setEndColorVar({0.05f, 0.05f, 0, 0});
    burst->setStartColor(start);
    burst->setEndColor(end);
    burst->setLife(kBurstLife);
    burst->setLifeVar(kBurstLifeVar);
    if (!ZUBUtils::isHD()) burst->setScale(0.5f);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(at);
    parent->addChild(burst);
}

void LQVNRocket::detonation(bool hit) {
    detonateAt(hit, position());
}

void LQVNRocket::detonateAt(bool hit, Vec2 at) {
    stopAllActions();
    setOpacity(0);
    explode(parent(), at, hit ? kHitColour : kMissColour, {0, 0, 0, 0});
    setStartPosition();
}

// Gives -1 when the setting is empty, which the interceptor reads as no sound to stop.
int LQVNRocket::playSoundEffect(const std::string& settingsKey) {
    const std::string value = settings().valueForKey(settingsKey);
    if (value.empty()) return -1;
    return SharedZUBAudioManager()->playSoundEffect(ZUBUtils::getFilePath(value).value_or(value).c_str());
}

// The enemy rocket

LQVNQassam* LQVNQassam::create() {
    return make<LQVNQassam>();
}

bool LQVNQassam::init() {
    if (!initWithImage(picture("IRONDOME_QASSAM_IMAGE_FILENAME", "qassam"))) return false;
    const int low = settings().integerForKey("IRONDOME_QASSAM_DAMAGE_MIN", 1);
    const int high = settings().integerForKey("IRONDOME_QASSAM_DAMAGE_MAX", low + 1);
    // Cut to a whole number: 10 to 20 with a random part of 0.55 gives 15. A result of 0 or less
    // keeps the damage from initWithImage.
    const int damage = static_cast<int>(static_cast<float>(low) + static_cast<float>(high - low) * randomThousandth());
    if (damage > 0) damage_ = damage;
    setStartPosition();
    return true;
}

void LQVNQassam::setStartPosition() {
    const float vh = Director::shared().visibleSize().height;
    // Waits one width left of the screen. With a visible height of 600 and a random part of 0.5, y
    // is 300 + 45 = 345.
    setPosition(-contentSize().width, 0.5f * vh + 0.15f * vh * randomThousandth());
    setRotation(0);
    LQVNRocket::setStartPosition();
}

void LQVNQassam::shot(Vec2 apex, Vec2 target) {
    playSoundLaunch();
    LQVNRocket::shot(apex, target);
}

void LQVNQassam::detonation(bool hit) {
    // Where it came down: the hit that brings the town down sends every rocket back to its start.
    const Vec2 at = position();
    bool onCity = hit;
    // Asked while the rocket is still where it came down, since its bounding box decides the hit
    // and detonateAt moves it away. A call with hit already true does no damage here.
    if (!hit)
        if (auto* field = dynamic_cast<RocketField*>(parent())) onCity = field->damageToCity(boundingBox(), damage_);
    detonateAt(onCity, at);
    playSoundExplosion(onCity);
}

// Ends the flight without harm to the town and without a sound; the interceptor's own detonation
// plays one.
void LQVNQassam::interception() {
    stopAllActions();
    setOpacity(0);
    explode(parent(), position(), kHitColour, kSmokeEnd);
    setStartPosition();
}

void LQVNQassam::playSoundExplosion(bool hit) {
    playSoundEffect(hit ? "IRONDOME_SOUND_EXPLOSION_QASSAM_CITY_FILENAME"
                        : "IRONDOME_SOUND_EXPLOSION_QASSAM_OPEN_FILENAME");
}

// The interceptor

LQVNDomeRocket* LQVNDomeRocket::create(int index) {
    return make<LQVNDomeRocket>(index);
}

bool LQVNDomeRocket::initWithIndex(int index) {
    if (!initWithImage(picture("IRONDOME_ROCKET_IMAGE_FILENAME", "rocket"))) return false;
    index_ = index;
    // Hidden until the first setStartPosition shows it in its tube.
    setOpacity(0);
    const ZUBSettings& s = settings();
    explicitPosition_ = s.boolForKey("IRONDOME_ROCKET_POSITION_ENABLED", false);
    factorX_ = s.floatForKey("IRONDOME_ROCKET_POSITION_X", 1);
    factorY_ = s.floatForKey("IRONDOME_ROCKET_POSITION_Y", 1);
    onTop_ = s.boolForKey("IRONDOME_ROCKET_ON_TOP", false);
    return true;
}

void LQVNDomeRocket::setStartPosition() {
    if (launchSound_ >= 0) SharedZUBAudioManager()->stopSoundEffect(launchSound_);
    launchSound_ = -1;
    setRotation(kTubeRotation);
    const Size launcher = parent() ? parent()->contentSize() : Size();
    if (explicitPosition_) {
        setPosition(launcher.width * factorX_, launcher.height * factorY_);
    } else {
        // All indices share four places, each further right and higher than the last: index 5
        // takes the second, at 0.68 of the width and 0.387 of the height. Without a parent the
        // size is empty and the rocket sits at the origin.
        const float k = static_cast<float>(index_ % 4);
        setPosition(launcher.width * (0.61f + 0.07f * k), launcher.height * (0.36f + 0.027f * k));
    }
    if (onTop_ && parent()) parent()->reorderChild(this, 0);
    LQVNRocket::setStartPosition();
    // The base call has just restarted the trail, and a resting interceptor shows none.
    if (trail_) trail_->stopSystem();
}

void LQVNDomeRocket::shot(Vec2 start, Vec2 target) {
    inFlight_ = true;
    if (trail_) trail_->resetSystem();
    calculatePath(start, target);
    playSoundLaunch();
    changeDirection();
}

void LQVNDomeRocket::calculatePath(Vec2 start, Vec2 target) {
    path_ = {start, target};
    if (speed_ <= 0 || !parent()) return;
    const Size visible = Director::shared().visibleSize();
    const Vec2 far = parent()->convertToNodeSpace(Vec2(2 * visible.width, 2 * visible.height));
    // The third point lies past the target on the same line: with a far length of 3000, a speed of
    // 900 and 300 from start to target, it is 1000 further on.
    const float k = far.length() / speed_;
    path_.push_back(target + (target - start) * k);
}

Vec2 LQVNDomeRocket::getNextPoint(Vec2 point) const {
    // From (0, 0) with the next point at (100, 0) this gives (250, 0), so each added leg is half
    // as long again as the one before.
    return point + (point - position()) * kFlyOn;
}

void LQVNDomeRocket::changeDirection() {
    if (path_.empty()) {
        detonation(false);
        return;
    }
    // A copy, as push_back below may move the list's storage.
    const Vec2 next = path_.front();
    if (path_.size() == 1 && parent()) {
        const Size visible = Director::shared().visibleSize();
        // Path points are in the launcher's space, the screen test in world space. A last point
        // off screen gets no successor, so the rocket ends on reaching it.
        const Vec2 world = parent()->convertToWorldSpace(next);
        const bool onScreen = Rect(0, 0, visible.width, visible.height).contains(world);
        // On screen still: on along the same line, unless the last leg was too short to carry it anywhere.
        if (onScreen && next.distance(position()) >= kShortestLeg) path_.push_back(getNextPoint(next));
    }
    move(headingAngle(position(), next));
}

// The tail's place in the launcher's space, following the rocket's turn.
Vec2 LQVNDomeRocket::getPositionFlame() const {
    if (!trail_ || !parent()) return position();
    return parent()->convertToNodeSpace(convertToWorldSpace(trail_->position()));
}

void LQVNDomeRocket::playSoundLaunch() {
    // Kept so that a detonation or a return to the tube can cut the sound off.
    launchSound_ = playSoundEffect("IRONDOME_SOUND_ROCKET_LAUNCH_FILENAME");
}

void LQVNDomeRocket::playSoundExplosion(bool hit) {
    if (hit) playSoundEffect("IRONDOME_SOUND_EXPLOSION_ROCKET_FILENAME");
}

// Does not go through detonateAt, so a miss ends with neither burst nor explosion sound.
void LQVNDomeRocket::detonation(bool hit) {
    if (launchSound_ >= 0) SharedZUBAudioManager()->stopSoundEffect(launchSound_);
    launchSound_ = -1;
    playSoundExplosion(hit);
    stopAllActions();
    setOpacity(0);
    if (hit) explode(parent(), position(), kHitColour, kSmokeEnd);
    setStartPosition();
}
