/*
 * Opens the door once two fingers have worked the two panels. Touches that land on or slide over
 * item 0 or item 1 set flags 1 and 2, and multiMoved follows them with flags 3 and 4. afterTouch
 * then needs all four flags, enough moves and more than one finger.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

void Room96::setup() {
    const float y = door()->position().y;
    item(0)->setPosition(left(door()) + width(item(0)) / 2, y);
    item(1)->setPosition(right(door()) - width(item(1)) / 2, y);
    Sprite* sign = g.exitSign();
    sign->setPosition(sign->position().x, sign->position().y + height(sign) / 2);
    g.exitSignLit()->setPosition(sign->position());
}

void Room96::multiBegan(TouchSlot& slot, Vec2 p) {
    slot.active = true;
    slot.current = slot.previous = p;
    // A new finger restarts the count, so moves made before it do not add up: after the last
    // finger lands, eleven moves are needed to pass 10.
    g.level_progress = 0;
    if (hit(p, item(0))) {
        g.flags[1] = true;
        logInfo("left door");
    }
    if (!g.flags[2] && hit(p, item(1))) {
        g.flags[2] = true;
        logInfo("right door");
    }
}

void Room96::multiMoved(TouchSlot&, Vec2 p) {
    if (hit(p, item(0)) && !g.flags[1]) {
        g.flags[1] = true;
        logInfo("left door");
    }
    if (hit(p, item(1)) && !g.flags[2]) {
        g.flags[2] = true;
        logInfo("right door");
    }
    if (g.flags[1] && !g.flags[3]) {
        g.flags[3] = true;
        logInfo("m left door");
    }
    if (g.flags[2] && !g.flags[4]) {
        g.flags[4] = true;
        logInfo("m right door");
    }
    g.level_progress += 1;
}

void Room96::afterTouch(int touches) {
    if (g.flags[1] && g.flags[2] && g.flags[3] && g.flags[4] && g.level_progress > 10 && touches > 1) {
        g.playSoundEffectOpenDoor();
        g.openTheDoor();
    }
}

void Room96::began(Vec2 p) {
    if (hit(p, door())) knock();
}

}  // namespace doors
