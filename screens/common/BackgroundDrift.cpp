/*
 * Turns a group of settings, all read under one key prefix, into sprites that keep crossing the
 * screen. init parks the sprites to the left, and animate hands the idle ones to run, which draws
 * the figures of one crossing. The last step of that crossing calls animate again, so the loop
 * feeds itself once started. A sprite's position is its only state: isIdle reads it to tell
 * waiting or moving pictures from finished ones, so the edges in isIdle and run must stay in step.
 */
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
using framework::fillPattern;

namespace {
// More pictures than a background can show: a wrong count must not stall the screen.
constexpr int kMaxElements = 100;
}  // namespace

// Gives 0.000 to 0.999 in steps of a thousandth, never 1, so a count multiplied by it stays below
// that count.
float BackgroundDrift::draw() {
    return static_cast<float>(lrand48() % 1000) / 1000;
}

BackgroundDrift* BackgroundDrift::create(const DriftStyle& style) {
    const ZUBSettings* settings = style.fromRoot ? ZUBSettings::rootAppSettings() : ZUBSettings::sharedZUBSettings();
    if (!settings->boolForKey(style.prefix + "ACTIVE", false) ||
        settings->valueForKey(style.prefix + "SPRITE_FILENAME").empty())
        return nullptr;
    return make<BackgroundDrift>(style);
}

bool BackgroundDrift::init() {
    settings_ = style_.fromRoot ? ZUBSettings::rootAppSettings() : ZUBSettings::sharedZUBSettings();
    window_ = Director::shared().winSize();
    base_ = value("SPRITE_FILENAME");
    const int count = std::clamp(settings_->integerForKey(style_.prefix + "ELEMENTS_COUNT", 4), 0, kMaxElements);
    // k is the next numbered name to try and moves on only when one is found. With two names and
    // five elements the pictures are 1, 2, 1, 2, 1: the empty third name sends k back to 1.
    int k = 1;
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (style_.variants) {
            name = value(fillPattern("SPRITE%d_FILENAME", k));
            // The numbered names repeat from the first one; without any, every picture is the base one.
            if (name.empty() && k > 1) {
                k = 1;
                name = value(fillPattern("SPRITE%d_FILENAME", k));
            }
            if (!name.empty()) ++k;
        }
        if (name.empty()) name = base_;
        addSprite(name);
    }
    return true;
}

std::string BackgroundDrift::value(const std::string& key, const std::string& def) const {
    return settings_->valueForKey(style_.prefix + key, def);
}

float BackgroundDrift::number(const std::string& key, float def) const {
    return settings_->floatForKey(style_.prefix + key, def);
}

std::string BackgroundDrift::pictureFor(const std::string& name) const {
    std::string filled = name;
    if (style_.variants && framework::isPattern(name)) {
        // With a count of 3 the number runs from 1 to 3, as 3 * 0.999 + 1 is cut to 3. A missing
        // count gives 1.
        const float variants = number("SPRITES_COUNT", 0);
        filled = fillPattern(name, static_cast<int>(variants * draw() + 1.0f));
    }
    const std::string file = ZUBUtils::fileImgExt(filled);
    return ZUBUtils::getFilePath(file).value_or(file);
}

Sprite* BackgroundDrift::addSprite(const std::string& name) {
    Sprite* sprite = Sprite::create(pictureFor(name));
    if (!sprite->texture()) logWarning("background: the drifting picture {} is missing", name);
    // With the default of 5 this is beyond the 2.5 widths that isIdle asks for, so the first
    // animate picks the sprite up.
    sprite->setPosition(-sprite->contentSize().width * number("SCALE_MAX", 5.0f), 0);
    addChild(sprite, 0);
    sprites_.push_back(sprite);
    return sprite;
}

bool BackgroundDrift::isIdle(const Sprite* sprite) const {
    const float width = sprite->contentSize().width;
    // A picture that failed to load has no width and never leaves: it is not run.
    if (width <= 0) return false;
    const float x = sprite->position().x;
    // A picture scaled by 5 about its centre reaches 2.5 of its widths to each side, hence the
    // margin. For a width of 100 in a window of 800, idle means below -250 or above 1050.
    return x < -2.5f * width || x > window_.width + 2.5f * width;
}

void BackgroundDrift::animate() {
    // Shared by the runs started in this pass: run adds to it, so the first picture leaves at once
    // and later ones follow at intervals.
    float delay = 0;
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (isIdle(sprites_[i])) run(sprites_[i], delay);
}

void BackgroundDrift::reset() {
    for (Sprite* sprite : sprites_) {
        // Stopping comes first, or an old run would go on moving the sprite and call animate at
        // its end.
        sprite->stopAllActions();
        sprite->setPosition(-sprite->contentSize().width * number("SCALE_MAX", 5.0f), 0);
    }
    animate();
}

// Both arguments are references: sprite is the slot in sprites_, so a replaced picture is replaced
// there too, and wait carries the delay to the next run.
void BackgroundDrift::run(Sprite*& sprite, float& wait) {
    const auto variants = static_cast<std::size_t>(std::max(0.f, number("SPRITES_COUNT", 0)));
    // Pictures are swapped only when the family has more members than are on show.
    if (style_.variants && framework::isPattern(base_) && sprites_.size() < variants) {
        // A fresh picture of the family for this run.
        Sprite* fresh = Sprite::create(pictureFor(base_));
        fresh->setPosition(-5 * fresh->contentSize().width, 0);
        removeChild(sprite, true);
        sprite = fresh;
        addChild(fresh, 0);
    }
    const float duration = 5.0f + 5.0f * draw();

    Color3B color{100, 100, 100};
    if (style_.variants && value("SPRITE_COLOR") == "RANDOM") {
        // Each channel reaches 254 at most, as draw stays below 1.
        color = {static_cast<std::uint8_t>(255 * draw()), static_cast<std::uint8_t>(255 * draw()),
                 static_cast<std::uint8_t>(255 * draw())};
    } else {
        color = settings_->colorForKey(style_.prefix + "SPRITE_COLOR", color);
    }
    // The largest opacity is scaled, not the span between the two.
    const float opacity = number("SPRITE_OPACITY_MIN", 50) + number("SPRITE_OPACITY_MAX", 100) * draw();
    // The scale moves away from its start: from 1 it grows to 5, from 4 it shrinks to 0.
    const float startScale = 5.0f * draw();
    const float endScale = startScale < 2.5f ? 5.0f : 0.0f;

    const float width = sprite->contentSize().width;
    const float left = -2.5f * width, right = window_.width + 2.5f * width;
    const bool leftwards = draw() > 0.5f;
    const Vec2 start(leftwards ? right : left, window_.height * draw());
    // The end lies one unit past the edge and the start exactly on it. As isIdle compares
    // strictly, a picture waiting out its delay is not started twice, while one that has arrived
    // counts as idle. The two heights are drawn separately, so the path can slant.
    const Vec2 end(leftwards ? left - 1 : right + 1, window_.height * draw());

    std::vector<FiniteAction*> parts{moveTo(duration, end), fadeTo(duration, 0), scaleTo(duration, endScale)};
    if (settings_->boolForKey(style_.prefix + "ROTATION", false)) {
        const float low = number("ROTATION_ANGLE_MIN", 180), high = number("ROTATION_ANGLE_MAX", 360);
        // A factor from -1 to just under 1, so it scales the angle as well as choosing the
        // direction. With the default angles, draws of 0.25 and 0.5 give -0.5 * 270 = -135
        // degrees.
        const float sign = 2 * draw() - 1;
        parts.push_back(rotateBy(duration, sign * (low + (high - low) * draw())));
    }

    sprite->setColor(color);
    // The sum can pass 255, for instance 200 + 100 * 0.9 = 290, and must be clamped before it is
    // narrowed to a byte.
    sprite->setOpacity(static_cast<std::uint8_t>(std::clamp(opacity, 0.f, 255.f)));
    sprite->setScale(startScale);
    sprite->setPosition(start);
    // The parts share one duration, so the call comes when the picture is past the edge and
    // animate can run it again.
    sprite->runAction(sequence(delay(wait), together(parts), call([this] { animate(); })));
    wait += 0.5f + 1.5f * draw();
}
