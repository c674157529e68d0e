/*
 * Three buttons must be pressed in turn, with earlier fingers kept down, while the device is
 * upright. Each of the first two presses turns a sprite half a circle, and the next button answers
 * only when that turn has finished. Flags 1 and 2 record the first two presses. Any release turns
 * everything back and silences the running sounds, whose ids are kept in first_ and second_.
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
constexpr double kUpright = 0.75;
}

void Room93::setup() {
    g.setAccelerometerEnabled(true);
    g.reorderChild(door(), door()->zOrder());
    Sprite* sign = g.exitSign();
    item(0)->setPosition(sign->position().x, top(sign) + height(item(0)) / 2);
    const float y = midY(door());
    item(1)->setPosition(left(door()) - 0.55f * width(item(1)), y);
    item(2)->setPosition(right(door()) + 0.55f * width(item(2)), y);
    // Item 2 rests at 180 and turns to 0 when activated, the reverse of item 1. multiReleased
    // returns both to these resting angles.
    item(2)->setRotation(180);
    item(3)->setPosition(item(1)->position().x, item(1)->position().y + height(item(1)) / 4);
    item(4)->setPosition(item(2)->position().x, item(2)->position().y - height(item(2)) / 4);
    g.reorderChild(item(1), item(1)->zOrder());
    g.reorderChild(item(2), item(2)->zOrder());
}

void Room93::stopEffects() {
    ZUBAudioManager* audio = SharedZUBAudioManager();
    // An id above 0 stands for a sound that may be playing. Both are zeroed afterwards so the same
    // id is not stopped twice.
    if (first_ > 0) audio->stopSoundEffect(first_);
    if (second_ > 0) audio->stopSoundEffect(second_);
    first_ = second_ = 0;
}

void Room93::multiBegan(TouchSlot& slot, Vec2 p) {
    // The buttons answer only while the phone is held upright.
    if (g.lastAcceleration().y < kUpright) return;
    slot.active = true;
    slot.current = slot.previous = p;
    auto& f = g.flags;
    // The later branches compare the rotation with exactly 180 or 0. During the turn of 1 the
    // values lie in between, so a press that comes too soon does nothing.
    if (!f[1] && hit(p, item(0))) {
        if (first_ > 0) SharedZUBAudioManager()->stopSoundEffect(first_);
        first_ = g.playSoundEffect(11);
        g.level_progress = 1;
        item(0)->runAction(together(scaleTo(1, 1.2f * scale()), rotateTo(1, 180)));
        item(1)->runAction(rotateTo(1, 180));
        f[1] = true;
        logInfo("main button");
    } else if (f[1] && !f[2] && item(0)->rotation() == 180 && hit(p, item(3), 0.1f)) {
        if (second_ > 0) SharedZUBAudioManager()->stopSoundEffect(second_);
        second_ = g.playSoundEffect(11);
        item(2)->runAction(rotateTo(1, 0));
        f[2] = true;
    } else if (f[2] && item(2)->rotation() == 0 && hit(p, item(4), 0.1f)) {
        g.playSoundEffect(10);
        g.playSoundEffectButton();
        g.playSoundEffectSpecial();
        g.openTheDoor();
    }
}

void Room93::multiReleased(TouchSlot*) {
    // It does not matter which finger was lifted, as the slot is not looked at.
    item(0)->runAction(together(scaleTo(1, scale()), rotateTo(1, 0)));
    item(1)->runAction(rotateTo(1, 0));
    item(2)->runAction(rotateTo(1, 180));
    stopEffects();
}

void Room93::began(Vec2 p) {
    if (hit(p, door())) knock();
}

}  // namespace doors
