#include "screens/common/BackgroundDrift.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/Pattern.h"
#include "framework/utils/ZUBUtils.h"

using namespace engine;

namespace {

// A fresh figure in [0, 1) in steps of a thousandth.
float draw() {
    return static_cast<float>(lrand48() % 1000) / 1000.f;
}

// A run goes from well beyond one edge to well beyond the other, in widths of the picture.
constexpr float kSideWidths = 2.5f;
// Every run starts from this scale times a draw, and grows to it or shrinks to nothing.
constexpr float kRunScale = 5;
constexpr float kMinDuration = 5, kDurationRange = 5;
constexpr float kMinGap = 0.5f, kGapRange = 1.5f;
// A sprite replaced by another picture starts this many widths off the left edge.
constexpr float kReplacedWidths = 5;
// Numbered picture names are read up to the first empty one, and no further than this.
constexpr int kMaxFamilies = 1000;

}  // namespace

DriftSettings DriftSettings::read(const ZUBSettings& settings, const std::string& prefix, bool families) {
    const std::string key = prefix + "BACKGROUND_ANIMATION_";
    DriftSettings drift;
    drift.families = families;
    drift.active = settings.boolForKey(key + "ACTIVE", false);
    drift.picture = settings.valueForKey(key + "SPRITE_FILENAME");
    drift.elements = settings.integerForKey(key + "ELEMENTS_COUNT", 4);
    drift.spritesCount = families ? settings.integerForKey(key + "SPRITES_COUNT", 0) : 0;
    for (int k = 1; families && k <= kMaxFamilies; ++k) {
        std::string name = settings.valueForKey(framework::fillPattern(key + "SPRITE%d_FILENAME", k));
        if (name.empty()) break;
        drift.familyPictures.push_back(std::move(name));
    }
    drift.scaleMax = settings.floatForKey(key + "SCALE_MAX", 5.0f);
    drift.rotation = settings.boolForKey(key + "ROTATION", false);
    const std::string colour = settings.valueForKey(key + "SPRITE_COLOR");
    drift.randomColour = families && colour == "RANDOM";
    drift.colour = settings.colorForKey(key + "SPRITE_COLOR", Color3B{100, 100, 100});
    drift.opacityMin = settings.integerForKey(key + "SPRITE_OPACITY_MIN", 50);
    drift.opacityMax = settings.integerForKey(key + "SPRITE_OPACITY_MAX", 100);
    drift.angleMin = settings.floatForKey(key + "ROTATION_ANGLE_MIN", 180);
    drift.angleMax = settings.floatForKey(key + "ROTATION_ANGLE_MAX", 360);
    return drift;
}

std::unique_ptr<BackgroundDrift> BackgroundDrift::create(Node* screen, const ZUBSettings& settings,
                                                         const std::string& prefix, bool families) {
    DriftSettings drift = DriftSettings::read(settings, prefix, families);
    if (!screen || !drift.active || drift.picture.empty()) return nullptr;
    return std::make_unique<BackgroundDrift>(screen, std::move(drift));
}

BackgroundDrift::BackgroundDrift(Node* screen, DriftSettings settings)
    : screen_(screen), settings_(std::move(settings)), window_(Director::shared().winSize()) {
    int elements = settings_.elements;
    if (elements < 0 || elements > kMaxElements) {
        logWarning("background drift: {} pictures asked for; {} shown", elements,
                   std::clamp(elements, 0, kMaxElements));
        elements = std::clamp(elements, 0, kMaxElements);
    }
    int family = 1;
    for (int i = 0; i < elements; ++i) {
        Sprite* sprite = makeSprite(pictureFor(family));
        placeWaiting(sprite);
        screen_->addChild(sprite, 0);
        sprites_.push_back(sprite);
    }
}

std::string BackgroundDrift::pictureFor(int& family) const {
    // The numbered names in turn, from the first again after the last; the base name without any.
    const auto& names = settings_.familyPictures;
    if (family > static_cast<int>(names.size())) family = 1;
    std::string name = names.empty() ? settings_.picture : names[static_cast<std::size_t>(family++ - 1)];
    if (settings_.families && framework::isPattern(name)) {
        const float count = static_cast<float>(settings_.spritesCount) * draw() + 1.0f;
        name = framework::fillPattern(name, static_cast<int>(count));
    }
    return name;
}

Sprite* BackgroundDrift::makeSprite(const std::string& name) const {
    const std::string file = ZUBUtils::fileImgExt(name);
    auto path = ZUBUtils::getFilePath(file);
    if (!path) logWarning("background drift: the picture {} is missing", file);
    return Sprite::create(path.value_or(file));
}

void BackgroundDrift::placeWaiting(Sprite* sprite) const {
    sprite->setPosition(-sprite->contentSize().width * settings_.scaleMax, 0);
}

bool BackgroundDrift::isIdle(const Sprite* sprite) const {
    const float width = sprite->contentSize().width;
    const float x = sprite->position().x;
    return x < -kSideWidths * width || x > window_.width + kSideWidths * width;
}

void BackgroundDrift::start() {
    float delay = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (isIdle(sprites_[i])) run(i, delay);
}

void BackgroundDrift::reset() {
    for (Sprite* sprite : sprites_) {
        sprite->stopAllActions();
        placeWaiting(sprite);
    }
    start();
}

void BackgroundDrift::run(std::size_t index, float& wait) {
    const DriftSettings& s = settings_;
    if (s.families && framework::isPattern(s.picture) && static_cast<int>(sprites_.size()) < s.spritesCount) {
        // Fewer sprites than pictures: each run shows another one.
        int family = 1;
        Sprite* fresh = makeSprite(pictureFor(family));
        fresh->setPosition(-kReplacedWidths * fresh->contentSize().width, 0);
        sprites_[index]->removeFromParent();
        screen_->addChild(fresh, 0);
        sprites_[index] = fresh;
    }
    Sprite* sprite = sprites_[index];
    const float duration = kMinDuration + kDurationRange * draw();
    if (s.randomColour) {
        const auto channel = [] { return static_cast<std::uint8_t>(255 * draw()); };
        sprite->setColor(Color3B{channel(), channel(), channel()});
    } else {
        sprite->setColor(s.colour);
    }
    // The largest figure is multiplied, not the span between the two.
    const float opacity = static_cast<float>(s.opacityMin) + static_cast<float>(s.opacityMax) * draw();
    sprite->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.f, 255.f)));
    const float startScale = kRunScale * draw();
    const float endScale = startScale < kRunScale / 2 ? kRunScale : 0;

    const float width = sprite->contentSize().width;
    const float left = -kSideWidths * width, right = window_.width + kSideWidths * width;
    const bool leftwards = draw() > 0.5f;
    // One point further out, so that the sprite counts as off screen when it lands.
    const Vec2 from(leftwards ? right : left, window_.height * draw());
    const Vec2 to(leftwards ? left - 1 : right + 1, window_.height * draw());

    std::vector<FiniteAction*> moves{moveTo(duration, to), fadeTo(duration, 0), scaleTo(duration, endScale)};
    if (s.rotation) {
        const float sign = 2 * draw() - 1;
        moves.push_back(rotateBy(duration, sign * (s.angleMin + (s.angleMax - s.angleMin) * draw())));
    }
    sprite->setPosition(from);
    sprite->setScale(startScale);
    sprite->runAction(sequence(delay(wait), together(std::move(moves)), call([this] { start(); })));
    wait += kMinGap + kGapRange * draw();
}
