#pragma once
// One room of the tower: its items, its setup and the rule that opens its door. The room frame (LayerGameDoors)
// loads the pictures and hands the room its input only while the room is touch-ready and not solved; a room says
// how many items it needs, and the frame keeps a room that has fewer shut.
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"
#include "games/puzzle/doors/DoorsInput.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class LayerGameDoors;

namespace doors {

// How the door leaves its frame when the room is solved.
enum class DoorMotion { None, Swing, SlideUp, SlideLeft, Halves };

class DoorsRoom {
public:
    explicit DoorsRoom(LayerGameDoors& game) : g(game) {}
    virtual ~DoorsRoom() = default;

    virtual int itemsNeeded() const { return 0; }
    virtual void setup() {}

    // One finger, in screen points.
    virtual void began(engine::Vec2) {}
    virtual void moved(engine::Vec2) {}
    virtual void ended(engine::Vec2) {}

    // Several fingers, each with its slot.
    virtual bool usesMultiTouch() const { return false; }
    virtual void multiBegan(TouchSlot&, engine::Vec2) {}
    virtual void multiMoved(TouchSlot&, engine::Vec2) {}
    // A lifted finger: true when the room releases even a finger whose own slot is not active (the first active
    // slot stands in for it, or none).
    virtual bool releasesAnyFinger() const { return false; }
    virtual void multiReleased(TouchSlot*) {}
    // Whether lifting a finger clears the four room flags.
    virtual bool liftClearsFlags() const { return true; }
    // Once after each finger of an event, with the number of fingers in it.
    virtual void afterTouch(int /*touches*/) {}

    virtual void accelerate(const engine::Acceleration&) {}
    virtual void checkLevel() {}
    virtual void resetProgress() {}
    virtual void enterBackground() {}
    virtual void enterForeground() {}

    virtual DoorMotion doorMotion() const { return DoorMotion::Swing; }
    // Items that swing with the door and items hidden as it opens (-1: none).
    virtual int swingsWithDoor() const { return -1; }
    virtual int hiddenWhenOpen() const { return -1; }
    // Whether the room has moved on to its second tip.
    virtual bool wantsSecondTip() const { return false; }

protected:
    engine::Sprite* item(int k) const;
    engine::Sprite* door() const;
    engine::Size window() const;
    float scale() const;
    void knock();
    // The key that a finger carries (rooms 95 and 99): picked up it grows and dims; let go, it settles where the
    // finger left it, and on the door it vanishes and the door opens (true).
    void pickUpKey(engine::Sprite* key);
    bool releaseKey(engine::Sprite* key, engine::Vec2 point);

    LayerGameDoors& g;
};

// The room of a floor, or null for floors without a puzzle.
std::unique_ptr<DoorsRoom> makeRoom(int floor, LayerGameDoors& game);

// Box helpers, in the parent's space.
float left(const engine::Node* n);
float right(const engine::Node* n);
float bottom(const engine::Node* n);
float top(const engine::Node* n);
float width(const engine::Node* n);
float height(const engine::Node* n);
float midX(const engine::Node* n);
float midY(const engine::Node* n);
bool hit(engine::Vec2 point, const engine::Node* n, float margin = 0);
bool overlap(const engine::Node* a, const engine::Node* b);

}  // namespace doors
