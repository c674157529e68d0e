/*
 * Builds the launcher's rockets once and hands them out by index as the magazine counts down. The
 * constructor settles the capacity first, since init builds that many rockets through
 * createRockets and takes the spare's picture from the last one. launcheRocket then asks
 * isReadyShot, picks a rocket, adds a muzzle flash and gives the rocket two points in the
 * launcher's own space. The count label does not follow the magazine: it shows what
 * setCountAvailableRockets is given.
 */
#include "games/arcade/rockets/LQVNIronDome.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

constexpr int kFlashParticles = 50;
constexpr float kFlashLife = 0.7f, kFlashLifeVar = 0.4f, kFlashTime = 0.3f;
// The start point lies two rocket widths out of the tube, turned this much less than the rocket.
constexpr float kTubeTurn = 140;
constexpr float kSmallestFont = 12;

// Turns counterclockwise, against the sense of a sprite's rotation. A rocket resting at 250
// degrees gets a turn of 250 - 140 = 110 here, which is the same direction: up and a little to the
// left.
Vec2 rotatedAround(Vec2 point, Vec2 centre, float degrees) {
    const float r = degrees / 57.29578f, c = std::cos(r), s = std::sin(r);
    const Vec2 d = point - centre;
    return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
}

}  // namespace

LQVNIronDome* LQVNIronDome::create() {
    return make<LQVNIronDome>();
}

LQVNIronDome::LQVNIronDome() {
    int count = ZUBSettings::sharedZUBSettings()->integerForKey("IRONDOME_DOME_COUNT_ROCKETS", 40);
    if (count < 0 || count > kLargestMagazine) {
        logWarning("rockets: a magazine of {} holds 0 to {}", count, kLargestMagazine);
        count = std::clamp(count, 0, kLargestMagazine);
    }
    capacity_ = magazine_ = count;
}

bool LQVNIronDome::init() {
    if (!Sprite::init()) return false;
    const std::string value =
        ZUBSettings::sharedZUBSettings()->valueForKey("IRONDOME_DOME_IMAGE_FILENAME", "iron-dome");
    const std::string file = ZUBUtils::fileImgExt(value);
    const std::string path = ZUBUtils::getFilePath(file).value_or(file);
    setPictureName(pictureNameOf(path));
    if (Texture* texture = TextureCache::shared().addImage(path)) setTexture(texture);
    createRockets();

    // A spare interceptor lying beside the launcher, with the count of those left.
    const Size size = contentSize();
    spare_ = rockets_.empty() ? Sprite::create() : Sprite::createWithTexture(rockets_.back()->texture());
    if (!rockets_.empty()) spare_->setPictureName(rockets_.back()->pictureName());
    spare_->setPosition(size.width + spare_->contentSize().height, 0.3f * size.height);
    spare_->setRotation(-90);
    addChild(spare_);
    const float spareWidth = spare_->contentSize().width;
    // The spare is turned by a quarter, so its width is its height on screen: 40 gives a font of
    // 32. Without a picture the width is 0 and the smallest font holds.
    countLabel_ = Label::create("1", "Helvetica", std::max(kSmallestFont, 0.8f * spareWidth));
    countLabel_->setPosition(spare_->boundingBox().maxX() + countLabel_->contentSize().width / 2, spare_->position().y);
    addChild(countLabel_);
    return true;
}

void LQVNIronDome::createRockets() {
    float percent =
        ZUBSettings::sharedZUBSettings()->floatForKey("IRONDOME_ROCKET_SPEED_PERCENT", kDefaultSpeedPercent);
    // Written this way round to catch NaN as well as zero and negative values.
    if (!(percent > 0)) percent = kDefaultSpeedPercent;
    const float speed = Director::shared().visibleSize().width * percent;
    for (int i = 0; i < capacity_; ++i) {
        LQVNDomeRocket* rocket = LQVNDomeRocket::create(i);
        // A rocket that cannot be built leaves rockets_ shorter than the capacity, which
        // launcheRocket allows for.
        if (!rocket) continue;
        addChild(rocket, -1);
        if (speed > 0) rocket->setSpeed(speed);
        rocket->charge();
        rockets_.push_back(rocket);
    }
}

void LQVNIronDome::setCountAvailableRockets(int count) {
    if (!countLabel_) return;
    // The label is placed by its centre, so its left edge is read before the text changes; going
    // from 9 to 10 then widens it to the right only.
    const float left = countLabel_->boundingBox().minX();
    countLabel_->setString(std::to_string(count));
    countLabel_->setPosition(left + countLabel_->boundingBox().size.width / 2, countLabel_->position().y);
}

bool LQVNIronDome::isReadyShot() {
    if (ready_ && magazine_ > 0) return true;
    // Running empty also drops the flag, which stays down until rechargeRockets.
    ready_ = false;
    return false;
}

void LQVNIronDome::rechargeRockets() {
    ready_ = true;
    magazine_ = capacity_;
}

LQVNDomeRocket* LQVNIronDome::launcheRocket(Vec2 touch) {
    if (!isReadyShot()) {
        rechargeRockets();
        return nullptr;
    }
    // Lowered first, so a full magazine of 40 fires index 39. A count with no rocket behind it is
    // spent and fires nothing.
    --magazine_;
    if (magazine_ >= static_cast<int>(rockets_.size())) return nullptr;
    LQVNDomeRocket* rocket = rockets_[static_cast<std::size_t>(magazine_)];
    const Vec2 at = rocket->position();
    // Turned this way, the point lies along the nose of the resting rocket.
    const Vec2 start =
        rotatedAround(Vec2(at.x + 2 * rocket->contentSize().width, at.y), at, rocket->rotation() - kTubeTurn);
    ParticleSystem* flash = ParticleMeteor::create(kFlashParticles);
    flash->setStartColor({1, 0.5f, 0, 1});
    flash->setGravity({10, -100});
    flash->setLife(kFlashLife);
    flash->setLifeVar(kFlashLifeVar);
    flash->setDuration(kFlashTime);
    flash->setAutoRemoveOnFinish(true);
    flash->setPosition(rocket->getPositionFlame());
    addChild(flash);
    // The bounding box is in the parent's space but the target in the launcher's, hence two
    // conversions. A touch on the launcher itself sends the rocket along its nose: for one 30
    // wide, the start lies 60 from the tube and the target 180.
    const bool onLauncher = parent() && boundingBox().contains(parent()->convertToNodeSpace(touch));
    const Vec2 target = onLauncher ? at + (start - at) * 3 : convertToNodeSpace(touch);
    rocket->shot(start, target);
    return rocket;
}
