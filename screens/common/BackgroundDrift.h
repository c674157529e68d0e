#pragma once
// Pictures that drift slowly across a screen's background, growing or shrinking and fading as they go, each
// from one side to the other and again, a little after the one before it. The menu and the shop both have one;
// their keys differ by prefix ("APP_" or "SHOP_" before "BACKGROUND_ANIMATION_…"), and only the menu's may pick
// its pictures from numbered families and give them random colours.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ZUBSettings;

struct DriftSettings {
    bool active = false;
    // The picture's base name. With families, "…SPRITE%d_FILENAME" names come first, and a name holding "%"
    // is a pattern filled with a random number up to `spritesCount`.
    std::string picture;
    int elements = 4;
    int spritesCount = 0;
    float scaleMax = 5;
    bool rotation = false;
    bool randomColour = false;
    engine::Color3B colour{100, 100, 100};
    int opacityMin = 50, opacityMax = 100;
    float angleMin = 180, angleMax = 360;
    bool families = false;
    // With families: the "…SPRITE%d_FILENAME" names from 1 up to the first empty one.
    std::vector<std::string> familyPictures;

    // The keys under the prefix. `families` allows the numbered picture names and the colour "RANDOM".
    static DriftSettings read(const ZUBSettings& settings, const std::string& prefix, bool families);
};

class BackgroundDrift {
public:
    // Null when the settings switch it off or name no picture. The sprites join `screen` at z 0, each waiting
    // off the left edge; start() sets them going.
    static std::unique_ptr<BackgroundDrift> create(engine::Node* screen, const ZUBSettings& settings,
                                                   const std::string& prefix, bool families);
    BackgroundDrift(engine::Node* screen, DriftSettings settings);

    // Every sprite that is off screen starts a run, each a little after the one before it; a sprite calls this
    // again when its run ends.
    void start();
    // Every sprite stops, goes back to its place off the left edge, and the runs start again.
    void reset();

    const std::vector<engine::Sprite*>& sprites() const { return sprites_; }
    const DriftSettings& settings() const { return settings_; }

    // More than this many drifting pictures is taken for a mistake in the settings.
    static constexpr int kMaxElements = 64;

private:
    std::string pictureFor(int& family) const;
    engine::Sprite* makeSprite(const std::string& name) const;
    void placeWaiting(engine::Sprite* sprite) const;
    bool isIdle(const engine::Sprite* sprite) const;
    void run(std::size_t index, float& delay);

    engine::Node* screen_;
    DriftSettings settings_;
    engine::Size window_;
    std::vector<engine::Sprite*> sprites_;
};
