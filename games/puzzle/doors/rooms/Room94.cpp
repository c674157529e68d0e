/*
 * Holding a bell button long enough rolls up a second door sprite and then opens the real door.
 * began starts a short wait, openGreenDoor runs the slow animation, and ended undoes both. With
 * the default duration the hold must last 0.8 plus 5.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "framework/settings/ZUBSettings.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

void Room94::setup() {
    g.setAccelerometerEnabled(true);
    g.reorderChild(door(), door()->zOrder());
    item(0)->setPosition(door()->position());
    item(1)->setPosition(door()->position());
    item(2)->setPosition(right(door()) + 1.2f * width(item(2)), door()->position().y);
}

void Room94::began(Vec2 p) {
    if (hit(p, door())) knock();
    if (hit(p, item(2))) {
        g.playSoundEffectDoorBell();
        // Must come before the new wait is created, since it stops whatever carries kBellTag.
        resetGreenDoor();
        Action* wait = g.runAction(sequence(delay(0.8f), call([this] { openGreenDoor(); })));
        wait->setTag(kBellTag);
    }
}

void Room94::ended(Vec2) {
    resetGreenDoor();
}

void Room94::openGreenDoor() {
    const float d = ZUBSettings::sharedZUBSettings()->floatForKey("DOORS_LEVEL_94_GREEN_DOOR_DURATION", 5);
    Sprite* green = item(1);
    // Height shrinks to 0 while the centre rises to the door's top, so the sprite appears to roll
    // upward.
    green->runAction(sequence(together(scaleTo(d, scale(), 0), moveTo(d, {door()->position().x, top(door())})),
                              call([this] { g.openTheDoor(); })));
}

void Room94::resetGreenDoor() {
    Sprite* green = item(1);
    green->stopAllActions();
    // The wait runs on the game layer, so stopping the sprite's own actions does not reach it.
    g.stopActionByTag(kBellTag);
    green->setPosition(door()->position());
    green->setScale(scale());
}

}  // namespace doors
