/*
 * Tilting sideways slides a sprite along a rail, and laying the device flat for a set time opens
 * the door. accelerate does all of this from each reading, using flags 2 and 3 to start a slide
 * once per tilt and flag 4 to start the countdown once. The countdown is a tagged action on both
 * sprites, so any reading that is not flat cancels it.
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
constexpr double kSideways = 0.3, kFlat = 0.08, kFaceUp = -0.85;
}

void Room87::setup() {
    g.setAccelerometerEnabled(true);
    Sprite* rail = item(0);
    rail->setPosition(midX(door()), bottom(door()) - 0.1f * height(rail));
    item(1)->setPosition(left(rail) + 0.5231388329979879f * width(rail),
                         top(rail) - 0.15479876160990713f * height(rail));
}

void Room87::accelerate(const Acceleration& a) {
    auto& f = g.flags;
    Sprite* rail = item(0);
    Sprite* slider = item(1);
    auto slide = [&](float x) {
        slider->stopActionByTag(kSlideTag);
        Action* s = slider->runAction(moveTo(1.2f, {x, slider->position().y}));
        s->setTag(kSlideTag);
    };
    // Near level the slide stops where it is and both latches clear, which lets the next tilt
    // start a new one.
    if (std::abs(a.x) < kSideways) {
        slider->stopActionByTag(kSlideTag);
        f[2] = f[3] = false;
    }
    if (a.x < -kSideways && !f[2]) {
        f[2] = true;
        slide(left(rail) + width(slider) / 2);
    }
    if (a.x > kSideways && !f[3]) {
        f[3] = true;
        slide(right(rail) - width(slider) / 2);
    }
    // All three axes must agree: x 0.05, y -0.02, z -0.97 counts as flat, whereas x 0.2 does not.
    const bool flat = std::abs(a.x) <= kFlat && std::abs(a.y) <= kFlat && a.z < kFaceUp;
    if (flat) {
        // Returning here keeps later flat readings from restarting the wait, which would then
        // never run out.
        if (f[4]) return;
        f[4] = true;
        const float wait = ZUBSettings::sharedZUBSettings()->floatForKey("DOOR_LEVEL87_WAIT_DURATION", 8);
        const float away = -window().width / 2;
        LayerGameDoors* game = &g;
        Action* countdown =
            rail->runAction(sequence(delay(wait), call([game] { game->openTheDoor(); }), moveBy(1, {away, 0})));
        countdown->setTag(kCountdownTag);
        slider->stopActionByTag(kSlideTag);
        slider->stopActionByTag(kCountdownTag);
        // The same wait and tag as the rail's, so the slider leaves with it and is cancelled with
        // it.
        Action* follow = slider->runAction(sequence(delay(wait), moveBy(1, {away, 0})));
        follow->setTag(kCountdownTag);
        return;
    }
    f[4] = false;
    rail->stopActionByTag(kCountdownTag);
    slider->stopActionByTag(kCountdownTag);
}

void Room87::began(Vec2 p) {
    if (hit(p, item(0))) return;
    if (hit(p, door())) knock();
}

}  // namespace doors
