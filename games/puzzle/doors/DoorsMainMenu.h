#pragma once
// The first screen of the escape game: a city at dawn that pans slowly while the sun rises, smoke and fire over
// a roof, and a helicopter that flies in with the menu's signs hanging on ropes.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
class Menu;
class MenuItem;
class MenuItemSprite;
}  // namespace engine
class LayerGameDoors;

namespace doors {

// What the helicopter holds: its frames and the rope under them.
struct Helicopter {
    std::vector<engine::Sprite*> frames;
    engine::Sprite* rope = nullptr;
};

// Adds the helicopter's frames (one shows at a time, in turn) and its rope to `parent`, at the given scale.
Helicopter loadHelicopter(engine::Node* parent, float scale);

// The hanging signs' sway, for ever: `x` right and `y` down, half of that back, then the same the other way,
// each move `duration` seconds long.
void swayForever(engine::Node* node, float duration, float x, float y);

// The sway as the settings give it under `keys`: each move keys_DURATION seconds long, and x and y the shares
// keys_MOVE_X_PERCENT and keys_MOVE_Y_PERCENT of the window's width and height.
struct Sway {
    float duration, x, y;
};
void swayFromSettings(engine::Node* node, engine::Size window, const std::string& keys, Sway defaults);

class DoorsMainMenu {
public:
    // The menu signs' actions.
    enum Action { kPlay = 1, kFollow = 2, kShare = 3, kClassic = 4 };

    explicit DoorsMainMenu(LayerGameDoors& game) : g(game) {}
    void build();
    // The fourth background picture under the coin counter, with its smoke and fire.
    void placeSmokeAndFire();
    void bringHelicopterForward();
    void menuButtonPressed(engine::MenuItem* sender);
    void buttonPlayPressed();
    void btnShare();

    engine::Node* helicopterLayer() const { return layer_; }
    const std::vector<engine::MenuItemSprite*>& items() const { return items_; }
    engine::MenuItemSprite* playButton() const { return play_; }

private:
    void loadBackgroundMusic();
    void animateLayerMenu();

    LayerGameDoors& g;
    std::vector<engine::Sprite*> backgrounds_;
    engine::Node* layer_ = nullptr;
    engine::Menu* menu_ = nullptr;
    std::vector<engine::MenuItemSprite*> items_;
    engine::MenuItemSprite* play_ = nullptr;
    float layerHeight_ = 0;
    bool musicStarted_ = false;
};

}  // namespace doors
