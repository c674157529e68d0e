/*
 * The player presses a button on a pictured device and then sends the app to the background;
 * coming back opens the door. Flag 1 records the press, flag 2 a departure soon enough after it,
 * and flag 3 the return. These must happen in that order, because each step tests the one before.
 * The second button only lights up and clicks.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

namespace {
// Where the device's two buttons lie on its picture, from its bottom-left corner.
constexpr float kHoldX = 0.5681233933161953f, kHoldY = 0.08918617614269789f;
constexpr float kSecondX = 0.4241645244215938f, kSecondY = 0.3210702341137124f;
}  // namespace

void Room91::setup() {
    item(0)->setPosition(right(door()) + width(item(0)), midY(door()));
    Sprite* device = item(1);
    float x = left(door()) - 0.55f * width(device);
    // Keeps the picture on screen. With the door's left edge at 100 and a width of 200, x would be
    // -10, so it becomes 100.
    if (x - width(device) / 2 < 0) x = width(device) / 2;
    device->setPosition(x, bottom(door()) + 0.2f * height(device));
    item(2)->setPosition(left(device) + kHoldX * width(device), bottom(device) + kHoldY * height(device));
    // Hidden means not pressed. began still tests touches against the hidden sprite.
    item(2)->setVisible(false);
    item(3)->setScale(0.5f * scale());
    item(3)->setPosition(left(device) + kSecondX * width(device), bottom(device) + kSecondY * height(device));
    item(3)->setVisible(false);
}

void Room91::began(Vec2 p) {
    if (hit(p, item(2))) {
        g.flags[1] = true;
        g.holdTime = ZUBUtils::getCurrentTime();
        g.playSoundEffectButton();
        item(2)->setVisible(true);
    } else if (hit(p, item(3), 0.2f)) {
        g.playSoundEffectButton();
        item(3)->setVisible(true);
    } else if (hit(p, door())) {
        knock();
    }
}

void Room91::moved(Vec2 p) {
    if (item(2)->isVisible()) {
        if (hit(p, item(2))) {
            // Movement on the button refreshes the time, so the limit runs from the last contact
            // noted rather than from the first press.
            g.holdTime = ZUBUtils::getCurrentTime();
        } else {
            // Once hidden, the button does not light again when the finger slides back; it takes a
            // new press.
            item(2)->setVisible(false);
            g.playSoundEffectButton();
        }
    }
    if (item(3)->isVisible() && !hit(p, item(3), 0.2f)) {
        item(3)->setVisible(false);
        g.playSoundEffectButton();
    }
}

void Room91::ended(Vec2) {
    for (int k : {2, 3})
        if (item(k)->isVisible()) {
            item(k)->setVisible(false);
            g.playSoundEffectButton();
        }
}

void Room91::enterBackground() {
    const float limit = ZUBSettings::sharedZUBSettings()->floatForKey("DOORS_LEVEL91_HOME_BUTTON_DURATION", 2500);
    // Releasing the button does not clear flag 1, so leaving shortly after letting go still
    // counts.
    if (g.flags[1] && ZUBUtils::getTimeDelta(g.holdTime, ZUBUtils::getCurrentTime()) < limit) g.flags[2] = true;
}

void Room91::enterForeground() {
    if (g.flags[2] && !g.flags[3] && !g.isSolved()) {
        // Set before the delayed check so that a second return cannot schedule another one.
        g.flags[3] = true;
        g.checkLevelAfterDelay(1);
    }
}

void Room91::checkLevel() {
    if (!g.flags[3] || g.isSolved()) return;
    g.playSoundEffectSpecial();
    g.openTheDoor();
    const float shift = -0.75f * window().width;
    item(1)->runAction(moveBy(3, {shift, 0}));
    // The lit button lies on the device picture, so it makes the same move.
    item(2)->runAction(moveBy(3, {shift, 0}));
}

}  // namespace doors
