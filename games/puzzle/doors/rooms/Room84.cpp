/*
 * Tilting the device turns three sprites, and a tap on the door opens it only if all three stand
 * upright at that moment. accelerate writes the rotations and began reads them back, so the
 * sprites themselves carry the state between the two.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"
#include "framework/widgets/ZUBPopUp.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

namespace {
constexpr float kUpright = 15;
}

int Room84::angleOf(double value) {
    // The cast drops the fraction and % keeps the sign, so a negative angle has to be lifted into
    // 0 to 359: -0.25 gives -45, then 315.
    int angle = static_cast<int>(value * 180) % 360;
    if (angle < 0) angle += 360;
    return angle;
}

void Room84::setup() {
    g.setAccelerometerEnabled(true);
    const float l = left(door()) - width(item(0));
    const float r = right(door()) + width(item(0));
    const float half = height(item(1)) / 2;
    item(0)->setPosition(l, bottom(door()) + half);
    item(1)->setPosition(l, midY(door()));
    item(2)->setPosition(l, top(door()) - half);
    for (int k = 0; k < 3; ++k) {
        item(3 + k)->setPosition(item(k)->position());
        item(6 + k)->setPosition(r, item(k)->position().y);
    }
}

void Room84::accelerate(const Acceleration& a) {
    item(0)->setRotation(static_cast<float>(angleOf(a.x - 0.8)));
    const int second = angleOf(a.y - 0.5);
    item(1)->setRotation(static_cast<float>(second));
    const int third = static_cast<int>((a.y - 0.7) * 180) % 360;
    // A negative third angle falls back to the second one. At a.y 0.5 the third is below zero, so
    // item 2 takes item 1's 0 degrees.
    item(2)->setRotation(static_cast<float>(third >= 0 ? third : second));
}

void Room84::began(Vec2 p) {
    if (!hit(p, door())) return;
    knock();
    for (int k = 0; k < 3; ++k) {
        const float r = item(k)->rotation();
        // Exactly 15 and 345 still pass. The test relies on rotations staying within 0 to 359.
        if (r > kUpright && r < 360 - kUpright) return;
    }
    for (int k = 0; k < 3; ++k) item(k)->runAction(rotateTo(0.3f, 0));
    g.playSoundEffectSpecial();
    g.openTheDoor();
}

}  // namespace doors
