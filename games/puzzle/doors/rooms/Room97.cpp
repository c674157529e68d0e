/*
 * Two toggles beside the door must both be on before a tap on the door opens it. No separate state
 * is kept: the visibility of the sprites hidden in setup is the record, which began flips and the
 * door test reads.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

void Room97::setup() {
    g.setAccelerometerEnabled(true);
    const Size w = window();
    const float y = midY(door());
    item(0)->setPosition(left(door()) / 2, y);
    // Centres the item between the door's right edge and the screen's: with the edge at 400 and a
    // width of 480 it stands at 440.
    item(2)->setPosition((right(door()) + w.width) / 2, y);
    item(1)->setPosition(item(0)->position());
    item(3)->setPosition(item(2)->position());
    item(4)->setPosition(item(0)->position().x, top(door()));
    item(6)->setPosition(item(2)->position().x, item(4)->position().y);
    item(5)->setPosition(item(4)->position());
    item(7)->setPosition(item(6)->position());
    for (int k : {4, 5, 6, 7}) g.reorderChild(item(k), item(k)->zOrder());
    for (int k : {1, 3, 5, 7}) item(k)->setVisible(false);
}

void Room97::began(Vec2 p) {
    if (hit(p, item(0))) {
        g.playSoundEffectButton();
        const bool on = !item(1)->isVisible();
        item(1)->setVisible(on);
        // Giving both sprites one value keeps them in step, so the door need test only item 5.
        item(5)->setVisible(on);
    }
    if (hit(p, item(2))) {
        g.playSoundEffectButton();
        const bool on = !item(3)->isVisible();
        item(3)->setVisible(on);
        item(7)->setVisible(on);
    }
    if (hit(p, door())) {
        if (item(7)->isVisible() && item(5)->isVisible())
            g.openTheDoor();
        else
            knock();
    }
}

}  // namespace doors
