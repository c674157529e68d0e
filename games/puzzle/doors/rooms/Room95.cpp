/*
 * A blocker covers a key, and tilting the device moves it aside so the key can be dragged.
 * Standing, the blocker is caught between two posts; tipped flat by the z axis, it can slide out
 * to the screen's edge. accelerate starts these moves, with flags 1 and 2 latching left and right,
 * and 3 and 4 latching lowered and raised. Once began has picked up the key, moved carries it and
 * ended tries to release it at the finger's position.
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
constexpr double kSide = 0.5, kPitch = 0.6;
constexpr int kSinkTag = 982;
}  // namespace

void Room95::setup() {
    g.setAccelerometerEnabled(true);
    Sprite* door = this->door();
    const float dh = height(door);
    b1_ = bottom(door) - 0.4f * dh;
    b2_ = bottom(door) - 0.2f * dh;
    Sprite* postL = item(0);
    Sprite* postR = item(1);
    Sprite* key = item(2);
    Sprite* blocker = item(3);
    postL->setPosition(left(door) - width(postL) / 2, b1_ + height(postL) / 2);
    postR->setPosition(right(door) + width(postR) / 2, b1_ + height(postR) / 2);
    key->setPosition(midX(door), b2_ + height(key) / 2);
    blocker->setPosition(midX(door), b1_ + height(blocker) / 2);
    Sprite* sign = g.exitSign();
    sign->setPosition(sign->position().x, sign->position().y + 1.4f * height(sign));
    g.exitSignLit()->setPosition(sign->position());
    g.itemPoints[2] = key->position();
    for (Node* n : std::initializer_list<Node*>{g.background(), sign, g.exitSignLit()}) g.reorderChild(n, n->zOrder());
    for (int k = 0; k < 4; ++k) g.reorderChild(item(k), item(k)->zOrder());
}

void Room95::accelerate(const Acceleration& a) {
    // The first pick-up ends tilting for good, so the blocker cannot slide back over the key's
    // place.
    if (g.keyTakenOnce) return;
    auto& f = g.flags;
    // A side latch clears as soon as the tilt drops below its limit, so leaning the same way again
    // starts a new slide.
    if ((a.x > -kSide && f[1]) || (a.x < kSide && f[2])) f[1] = f[2] = false;
    Sprite* blocker = item(3);
    // Tells standing from lowered by the centre's height. With b1_ 50 and a height of 100,
    // standing puts it at 100, above the limit of 60, and lowered puts it at 50.
    const bool raised = blocker->position().y > b1_ + 0.1f * height(blocker);
    auto collide = [this] { return call([this] { g.playSoundEffectCollide(); }); };
    if (a.x < -kSide && !f[1]) {
        f[1] = true;
        f[2] = false;
        // A standing blocker stops against the post; a lowered one goes on until its centre
        // reaches the screen's edge.
        const float x = raised ? right(item(0)) + 0.37f * width(blocker) : 0;
        blocker->stopAllActions();
        blocker->runAction(sequence(moveTo(1, {x, blocker->position().y}), collide()));
    } else if (a.x > kSide && !f[2]) {
        f[2] = true;
        const float x = raised ? left(item(1)) - 0.37f * width(blocker) : window().width;
        blocker->stopAllActions();
        blocker->runAction(sequence(moveTo(1, {x, blocker->position().y}), collide()));
    } else {
        if (a.z > kPitch && !f[3]) {
            f[3] = true;
            f[4] = false;
            Action* sink = blocker->runAction(
                sequence(together(moveTo(1, {blocker->position().x, b1_}), scaleTo(1, 1.5f * scale())), collide()));
            sink->setTag(kSinkTag);
        }
        if (a.z < -kPitch && !f[4]) {
            f[4] = true;
            f[3] = false;
            // Worked out from the unscaled size because the blocker may still be enlarged 1.5
            // times when it starts to rise.
            const float y = b1_ + blocker->contentSize().height / 2 * scale();
            Action* rise =
                blocker->runAction(sequence(together(moveTo(1, {midX(door()), y}), scaleTo(1, scale())), collide()));
            rise->setTag(kSinkTag);
        }
    }
}

void Room95::began(Vec2 p) {
    if (hit(p, door())) {
        knock();
        return;
    }
    Sprite* key = item(2);
    // The key can be taken only when the blocker no longer overlaps it at all.
    if (!overlap(key, item(3)) && !g.keyHeld && hit(p, key, 0.2f)) {
        g.keyHeld = g.keyTakenOnce = true;
        item(3)->stopAllActions();
        key->stopAllActions();
        pickUpKey(key);
    }
}

void Room95::moved(Vec2 p) {
    if (g.keyHeld) item(2)->setPosition(p);
}

void Room95::ended(Vec2 p) {
    if (!g.keyHeld) return;
    g.keyHeld = false;
    // If the release is not accepted, the key is dropped.
    if (!releaseKey(item(2), p)) g.dropKey(0.3f);
}

}  // namespace doors
