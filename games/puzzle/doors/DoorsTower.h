#pragma once
// The tower of floors: a strip of rows (roof, floors from the top down, ground) that a finger scrolls and a swipe
// sends gliding; an unlocked floor shows its room through its window, and a tap on it zooms in and opens it.
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
class Label;
}  // namespace engine
class LayerGameDoors;

namespace doors {

class DoorsTower {
public:
    static constexpr int kRows = 102;
    static constexpr int kGlideTag = 314;
    static constexpr int kRoofTag = 101, kGroundTag = 0;

    explicit DoorsTower(LayerGameDoors& game) : g(game) {}
    void build();

    void touchesBegan(engine::Vec2 point);
    void touchesMoved(engine::Vec2 point);
    void touchesEnded(engine::Vec2 point);
    // The glide after a swipe, then the settling against the roof or the ground.
    void rearrangeLevelSelectionTouchesEnded();
    void gotoLevelScene();

    const std::vector<engine::Sprite*>& rows() const { return rows_; }
    const std::vector<engine::Sprite*>& thumbnails() const { return thumbs_; }
    engine::Sprite* highlight() const { return highlight_; }
    engine::Node* helicopterLayer() const { return layer_; }
    // The row of a floor (roof and ground by their tags).
    engine::Sprite* rowOf(int tag) const;

private:
    engine::Sprite* rowAt(engine::Vec2 point) const;
    void highlightRow(engine::Sprite* row);
    void moveAll(float dy);
    void moveAllOver(float duration, float dy, bool glide);
    void stopAll();
    void animateLevelSelectTitle();
    // Rows and thumbnails off the window are not drawn; the tower is a long strip.
    void cull();
    // The two number labels of a row: the large one at its right, the small tilted one on its plate.
    void addNumberLabels(engine::Sprite* row);

    LayerGameDoors& g;
    std::vector<engine::Sprite*> rows_, thumbs_;
    std::vector<bool> labelled_;
    engine::Sprite* highlight_ = nullptr;
    engine::Node* layer_ = nullptr;
    engine::Sprite* chosen_ = nullptr;
    bool glideWasRunning_ = false;
};

}  // namespace doors
