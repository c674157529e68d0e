/*
 * Runs the town's damage and repair cycle on two timers over one CityHealth. A counted hit stops
 * "repair" and runs "count"; once the quiet time is over, countTime swaps "count" for "repair",
 * which steps on until the health is whole. Hits and repair steps alike hand the new health to the
 * bar and may add a fire. The bar is held by a Ref and not as a child, so clearing the town's
 * children leaves it alone.
 */
#include "games/arcade/rockets/LQVNCity.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/arcade/rockets/LQVNRocket.h"

using namespace engine;

namespace {

ZUBSettings& settings() {
    return *ZUBSettings::sharedZUBSettings();
}

// A sprite's own picture from a setting; none when unset.
void showPicture(Sprite* sprite, const char* settingsKey, const char* fallback) {
    const std::string value = settings().valueForKey(settingsKey, fallback);
    if (value.empty()) return;
    const std::string file = ZUBUtils::fileImgExt(value);
    const std::string path = ZUBUtils::getFilePath(file).value_or(file);
    sprite->setPictureName(Sprite::pictureNameOf(path));
    if (Texture* texture = TextureCache::shared().addImage(path)) sprite->setTexture(texture);
}

}  // namespace

// The health bar

LQVNLifeCity* LQVNLifeCity::create() {
    return make<LQVNLifeCity>();
}

bool LQVNLifeCity::init() {
    if (!Sprite::init()) return false;
    showPicture(this, "IRONDOME_LIVE_CITY_IMAGE_BKG_FILENAME", "");
    Sprite* fill = Sprite::create();
    showPicture(fill, "IRONDOME_LIVE_CITY_IMAGE_FILENAME", "");
    bar_ = ProgressTimer::create(fill);
    bar_->setType(ProgressTimer::Type::Bar);
    // The midpoint pins the left edge and the change rate leaves the height full, so the bar
    // shrinks in width alone.
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(100);
    bar_->setPosition(contentSize().width / 2, contentSize().height / 2);
    addChild(bar_, -1);
    setCascadeColor(true);
    setCascadeOpacity(true);
    return true;
}

// Moves from the percentage now shown, so a hit during a running move carries on without a jump. A
// value of 62.7 is kept as 62 in percent_ while the bar goes to 62.7.
void LQVNLifeCity::updateStatus(float duration, float value) {
    const float v = std::min(value, 100.0f);
    percent_ = static_cast<int>(v);
    bar_->stopAllActions();
    bar_->runAction(progressFromTo(duration, bar_->percentage(), v));
}

void LQVNLifeCity::setOpacity(std::uint8_t opacity) {
    Sprite::setOpacity(opacity);
    // The bar is null until init has built it.
    if (bar_) bar_->setOpacity(opacity);
}

void LQVNLifeCity::setColor(Color3B color) {
    Sprite::setColor(color);
    if (bar_) bar_->setColor(color);
}

// The town

LQVNCity* LQVNCity::create() {
    return make<LQVNCity>();
}

bool LQVNCity::init() {
    if (!Sprite::init()) return false;
    showPicture(this, "IRONDOME_CITY_IMAGE_FILENAME", "city");
    const ZUBSettings& s = settings();
    health_ = CityHealth(s.integerForKey("IRONDOME_CITY_LIVE_CAPACITY", 500),
                         s.integerForKey("IRONDOME_REWARD_REPAIR_FOR_SECOND", 3),
                         static_cast<float>(s.integerForKey("IRONDOME_TIME_FOR_REPAIR", 5)));
    repairInterval_ = std::max(0.0f, s.floatForKey("IRONDOME_REPAIR_PER_TIME", 1));
    lifeBar_ = LQVNLifeCity::create();
    return true;
}

void LQVNCity::damageToCity(int damage) {
    const CityHealth::Hit hit = health_.hit(damage);
    if (!hit.counted) return;
    unschedule("repair");
    schedule(
        "count", [this](float dt) { countTime(dt); }, kCountInterval);
    if (lifeBar_) lifeBar_->updateStatus(kBarMove, health_.health());
    if (hit.fire) addFire();
    // Comes last, when bar and fire already show the hit. Under a parent that is no RocketField, a
    // destroyed town ends nothing.
    if (hit.destroyed)
        if (auto* field = dynamic_cast<RocketField*>(parent())) field->gameFailed();
}

void LQVNCity::countTime(float dt) {
    if (!health_.countTime(dt)) return;
    unschedule("count");
    repairReward();
}

void LQVNCity::repairReward() {
    if (!health_.repairs()) return;
    schedule(
        "repair", [this](float dt) { repair(dt); }, repairInterval_);
}

void LQVNCity::repair(float dt) {
    // The step that finds the health whole still runs through, giving bar and fires one last
    // update.
    if (health_.whole()) unschedule("repair");
    repairCity(dt, static_cast<float>(health_.nextRepairValue()));
}

void LQVNCity::repairCity(float duration, float value) {
    if (health_.repairTo(value)) {
        addFire();
    } else {
        // The fires are children and fires_ holds bare pointers to them, so both must be emptied
        // together.
        removeAllChildren();
        fires_.clear();
    }
    if (lifeBar_) lifeBar_->updateStatus(duration, health_.health());
}

void LQVNCity::addFire() {
    if (fireTag_ == kMostFires) fireTag_ = 1;
    // Lower health gives a thicker fire: 40 particles at health 20, and one from 59 up.
    const int particles = std::max(1, static_cast<int>(60 - health_.health()));
    ParticleSystem* fire = ParticleFire::create(particles);
    fire->setPosition(contentSize().width / 2, contentSize().height / 2);
    if (!ZUBUtils::isHD()) fire->setScale(0.5f);
    addChild(fire, 0, fireTag_++);
    fires_.push_back(fire);
    // Three at most: the one before the newest burns out.
    if (fires_.size() == static_cast<std::size_t>(kMostFires)) {
        // Of fires a, b, c the middle one goes, leaving a and c; the next makes a, c, d and c
        // goes. The oldest stays until a repair clears them all.
        ParticleSystem* previous = fires_[fires_.size() - 2];
        previous->stopSystem();
        previous->removeFromParent();
        fires_.erase(fires_.end() - 2);
    }
}
