/*
 * Connects rooms to the frame that hosts them and picks the room that stands on a floor. The
 * accessors forward to the frame held in `g`, so a room reads the current sprites, window size and
 * scale instead of keeping copies. The box functions give 0 for a null node, so their results can
 * go straight into arithmetic. `makeRoom` hands its caller ownership of a new room that refers to
 * the frame, which therefore has to outlive it.
 */
#include "games/puzzle/doors/DoorsRoom.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

namespace doors {

engine::Sprite* DoorsRoom::item(int k) const {
    return g.item(k);
}
engine::Sprite* DoorsRoom::door() const {
    return g.door();
}
engine::Size DoorsRoom::window() const {
    return g.window();
}
float DoorsRoom::scale() const {
    return g.roomScale();
}
void DoorsRoom::knock() {
    g.playSoundEffectKnock();
}

// Both changes are undone by `releaseKey`. At a room scale of 0.5 the key grows to 1.0 while its
// opacity goes to 180 of 255.
void DoorsRoom::pickUpKey(engine::Sprite* key) {
    key->runAction(engine::together(engine::scaleTo(0.3f, 2 * scale()), engine::fadeTo(0.3f, 180)));
}

// The finger's point is tested against the door, not the key's box, so a key that merely overlaps
// the door does not open it.
bool DoorsRoom::releaseKey(engine::Sprite* key, engine::Vec2 point) {
    // Ends a pick-up still under way, which would otherwise keep growing and dimming the key while
    // it settles.
    key->stopAllActions();
    key->setPosition(point);
    key->runAction(engine::together(engine::scaleTo(0.3f, scale()), engine::fadeTo(0.3f, 255)));
    if (!hit(point, door())) return false;
    key->runAction(engine::together(engine::scaleTo(0.3f, 0), engine::fadeTo(0.3f, 0)));
    g.openTheDoor();
    return true;
}

float left(const engine::Node* n) {
    return n ? n->boundingBox().minX() : 0;
}
float right(const engine::Node* n) {
    return n ? n->boundingBox().maxX() : 0;
}
float bottom(const engine::Node* n) {
    return n ? n->boundingBox().minY() : 0;
}
float top(const engine::Node* n) {
    return n ? n->boundingBox().maxY() : 0;
}
float width(const engine::Node* n) {
    return n ? n->boundingBox().size.width : 0;
}
float height(const engine::Node* n) {
    return n ? n->boundingBox().size.height : 0;
}
float midX(const engine::Node* n) {
    return n ? n->boundingBox().midX() : 0;
}
float midY(const engine::Node* n) {
    return n ? n->boundingBox().midY() : 0;
}
bool hit(engine::Vec2 point, const engine::Node* n, float margin) {
    return ZUBUtils::isPointOnSprite(point, n, margin);
}
bool overlap(const engine::Node* a, const engine::Node* b) {
    return ZUBUtils::isSpriteOverlapSprite(a, b);
}

std::unique_ptr<DoorsRoom> makeRoom(int floor, LayerGameDoors& game) {
    switch (floor) {
        case 100: return std::make_unique<Room100>(game);
        case 99: return std::make_unique<Room99>(game);
        case 98: return std::make_unique<Room98>(game);
        case 97: return std::make_unique<Room97>(game);
        case 96: return std::make_unique<Room96>(game);
        case 95: return std::make_unique<Room95>(game);
        case 94: return std::make_unique<Room94>(game);
        case 93: return std::make_unique<Room93>(game);
        case 92: return std::make_unique<Room92>(game);
        case 91: return std::make_unique<Room91>(game);
        case 90: return std::make_unique<Room90>(game);
        case 89: return std::make_unique<Room89>(game);
        case 88: return std::make_unique<Room88>(game);
        case 87: return std::make_unique<Room87>(game);
        case 86: return std::make_unique<Room86>(game);
        case 85: return std::make_unique<Room85>(game);
        case 84: return std::make_unique<Room84>(game);
        case 83: return std::make_unique<Room83>(game);
        case 82: return std::make_unique<Room82>(game);
        case 81: return std::make_unique<Room81>(game);
        case 80: return std::make_unique<Room80>(game);
        // Any floor outside 80 to 100 ends here, so the result needs a null test before use.
        default: return nullptr;
    }
}

}  // namespace doors
