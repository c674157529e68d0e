#pragma once
// Pictures that drift across a screen's background: each crosses from one side to the other at its own height,
// growing or shrinking, fading out and maybe turning, and starts again once it has left the screen. The menu and
// the shop share it; they differ in their keys' prefix, in where the keys are read, and in that the menu's
// pictures may vary.
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ZUBSettings;

struct DriftStyle {
    // "APP_BACKGROUND_ANIMATION_" on the menu, "SHOP_BACKGROUND_ANIMATION_" on the shop.
    std::string prefix;
    // The launcher's settings rather than the current app's.
    bool fromRoot = false;
    // Numbered names ("...SPRITE%d_FILENAME"), names holding a number pattern filled at random, and the colour
    // "RANDOM". Without it every picture is the one base picture in its one colour.
    bool variants = false;
};

class BackgroundDrift : public engine::Node {
public:
    // Null when the drift is off ("...ACTIVE" false or no "...SPRITE_FILENAME").
    static BackgroundDrift* create(const DriftStyle& style);
    bool init() override;

    // Starts a run for every picture that is off the screen, one after another.
    void animate();
    // Every picture back to its start, off the left edge, and the runs start again.
    void reset();

    const std::vector<engine::Sprite*>& sprites() const { return sprites_; }

    // A run's figure: (lrand48() mod 1000) / 1000.
    static float draw();

    // Use create().
    explicit BackgroundDrift(DriftStyle style) : style_(std::move(style)) {}

private:
    std::string value(const std::string& key, const std::string& def = {}) const;
    float number(const std::string& key, float def) const;
    std::string pictureFor(const std::string& name) const;
    engine::Sprite* addSprite(const std::string& name);
    bool isIdle(const engine::Sprite* sprite) const;
    void run(engine::Sprite*& sprite, float& delay);

    DriftStyle style_;
    const ZUBSettings* settings_ = nullptr;
    std::string base_;
    engine::Size window_;
    std::vector<engine::Sprite*> sprites_;
};
