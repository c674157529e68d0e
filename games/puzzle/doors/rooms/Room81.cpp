/*
 * Counts how often the device is laid flat and then tilted, and opens the door at the tenth time.
 * accelerate arms on the flat pose and counts on the tilt, the bar over the door shrinks by a
 * tenth per count, and a pause that is too long sends the count back to zero.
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
constexpr int kCycles = 10;
}

void Room81::setup() {
    g.setAccelerometerEnabled(true);
    const Size w = window();
    Sprite* leftThing = item(0);
    Sprite* rightThing = item(1);
    leftThing->setPosition(left(door()) - 0.75f * width(leftThing), bottom(door()) + height(leftThing) / 2);
    rightThing->setPosition(right(door()) + 0.7f * width(rightThing), bottom(door()) + height(rightThing) / 2);
    // Shrinks the right picture by 5% at a time until it fits the window, at most ten times, which
    // leaves about 60% of its size. Its y is set anew to keep it standing on the door's lower
    // edge.
    for (int n = 0; n < 10 && right(rightThing) > w.width; ++n) {
        rightThing->setScale(rightThing->scale() * 0.95f);
        rightThing->setPosition(rightThing->position().x, bottom(door()) + height(rightThing) / 2);
    }
    Sprite* sign = g.exitSign();
    item(2)->setPosition(width(item(2)) / 2, top(sign) + 0.55f * height(item(2)));
    item(3)->setPosition(w.width - width(item(2)) / 2, item(2)->position().y);
    item(3)->setScaleX(-item(3)->scaleX());
    item(4)->setPosition(width(item(4)) / 2, bottom(door()) - 0.55f * height(item(4)));
    item(5)->setPosition(w.width - width(item(4)) / 2, item(4)->position().y);
    item(5)->setScaleX(-item(5)->scaleX());
    for (int k = 2; k <= 5; ++k) item(k)->setOpacity(120);
    item(6)->setPosition(door()->position());
    item(7)->setPosition(door()->position());
    g.reorderChild(door(), door()->zOrder());
}

// Scaling works from the centre, so the bar also moves to keep its upper edge at the door's top: a
// bar 400 high at factor 0.5 gets its centre 100 below that edge.
void Room81::barTo(float factor) {
    Sprite* bar = item(7);
    const float h = bar->contentSize().height * scale() * factor;
    bar->stopAllActions();
    bar->runAction(
        together(scaleTo(0.5f, scale(), scale() * factor), moveTo(0.5f, {bar->position().x, top(door()) - h / 2})));
}

void Room81::accelerate(const Acceleration& a) {
    auto& f = g.flags;
    if (!f[1] && std::abs(a.x) < 0.16 && std::abs(a.y) < 0.08 && a.z > 0.9) {
        f[1] = true;
        f[2] = false;
        // Each new flat pose restarts the 3 s, so the next tilt and the return to flat must both
        // fit into them. Holding the pose does not extend the time, as f[1] is already set.
        item(0)->stopActionByTag(kResetTag);
        LayerGameDoors* game = &g;
        Action* reset = item(0)->runAction(sequence(delay(3), call([game] { game->resetLevelProgress(); })));
        reset->setTag(kResetTag);
    }
    if (f[1] && !f[2] && std::abs(a.x) < 0.16 && a.y < -0.3 && a.z > 0.8) {
        f[2] = true;
        f[1] = false;
        g.level_progress += 1;
        g.playSoundEffect(1);
        // The cast keeps the division from being a whole-number one: 3 counts give 0.7, not 0.
        barTo(static_cast<float>(kCycles - g.level_progress) / kCycles);
        if (g.level_progress > kCycles - 1) {
            g.playSoundEffect(10);
            g.openTheDoor();
        }
    }
}

void Room81::resetProgress() {
    g.playSoundEffect(8);
    g.level_progress = 0;
    barTo(1);
}

void Room81::began(Vec2 p) {
    if (hit(p, door())) knock();
}

}  // namespace doors
