/*
 * Counts shakes until the seventh drops the key, then lets a finger carry it to the door. The flag
 * at index 2 marks the key as held: began sets it, moved follows the finger only while it is set,
 * and ended clears it and drops the key again if releaseKey returns false.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

namespace {
constexpr int kShakesForKey = 7;
}

void Room99::setup() {
    g.setAccelerometerEnabled(true);
    Sprite* key = item(0);
    Sprite* picture = item(1);
    Sprite* cover = item(2);
    const Size w = window();
    key->setVisible(false);
    key->setPosition(w.width / 2, w.height + height(key));
    const float doorLeft = left(door());
    picture->setPosition(doorLeft / 2, top(door()) - 0.75f * height(picture));
    if (width(picture) > 0.6f * doorLeft && picture->contentSize().width > 0) {
        // Shrinks the picture to 60% of the gap beside the door: with a gap of 100, a content
        // width of 200 and scale() at 1, the result is 0.3.
        picture->setScale(0.6f * scale() * doorLeft / picture->contentSize().width);
        const float s = picture->scale();
        const float swing = 1.0f / 6;
        picture->runAction(repeatForever(
            together(sequence(delay(3), rotateTo(swing, 5), rotateTo(swing, -5), rotateTo(swing, 5),
                              rotateTo(swing, -5), rotateTo(swing, 5), rotateTo(swing, -5), rotateTo(swing, 0)),
                     sequence(delay(3), scaleTo(0.5f, 1.2f * s), scaleTo(0.5f, s)))));
    }
    cover->setPosition(picture->position());
    cover->setScale(picture->scale());
}

void Room99::accelerate(const Acceleration& a) {
    if (!g.isAccelerometerShake(a)) return;
    g.level_progress += 1;
    // Testing for equality, not for a minimum, makes the key drop once; shakes after the seventh
    // still count but return here.
    if (g.level_progress != kShakesForKey) return;
    logInfo("level_progress {}", g.level_progress);
    g.dropKey(1);
    g.HideTip();
}

bool Room99::wantsSecondTip() const {
    return g.level_progress == kShakesForKey;
}

void Room99::began(Vec2 p) {
    // The door is tested first, so a touch there knocks even where the key overlaps it.
    if (hit(p, door())) {
        knock();
        return;
    }
    if (g.flags[1] && !g.flags[2] && hit(p, item(0), 0.2f)) {
        g.flags[2] = true;
        pickUpKey(item(0));
    }
}

void Room99::moved(Vec2 p) {
    if (g.flags[2]) item(0)->setPosition(p);
}

void Room99::ended(Vec2 p) {
    if (!g.flags[2]) return;
    g.flags[2] = false;
    if (!releaseKey(item(0), p)) g.dropKey(0.3f);
}

}  // namespace doors
