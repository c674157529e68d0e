/*
 * Clears a plank in two phases, told apart by level_progress. Up to 7, strong y readings knock the
 * objects off one by one, and while an object is left a reading returns before the tilt code. Once
 * none is left, the value 8 lets sideways tilt slide the plank. A tap on the door opens it when
 * the plank no longer overlaps it.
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
constexpr int kObjects = 8, kKnockedTag = 1;
constexpr double kJolt = 1.3, kTilt = 0.6;
}  // namespace

void Room98::setup() {
    g.setAccelerometerEnabled(true);
    Sprite* plank = item(0);
    plank->setPosition(midX(door()), bottom(door()) - 0.2f * height(door()) + height(plank) / 2);
    Random& r = Random::shared();
    for (int k = 1; k <= kObjects; ++k) {
        item(k)->setPosition(plank->position());
        item(k)->setScale(0.9f * scale() + 0.3f * r.unit());
    }
    g.reorderChild(plank, plank->zOrder());
}

void Room98::accelerate(const Acceleration& a) {
    logLine(LogLevel::Debug, "windleharbor", fmt::format("level_progress {}", g.level_progress));
    if (g.level_progress <= 7) {
        Sprite* candidate = nullptr;
        for (int k = 1; k <= kObjects && !candidate; ++k)
            if (item(k)->tag() != kKnockedTag) candidate = item(k);
        if (candidate) {
            if (a.y < kJolt) return;
            g.level_progress += 1;
            logInfo("level_progress++ {}", g.level_progress);
            // An object takes two jolts: the first raises the count from 0 to 1 and ends here, the
            // second makes it 2, knocks the object off and resets the count.
            if (g.level_progress < 2) return;
            // Tagged before the flight starts, so that the next reading picks another object while
            // this one is still moving.
            candidate->setTag(kKnockedTag);
            Random& r = Random::shared();
            const Size w = window();
            const float turn = (80 + 280 * r.unit()) * (r.unit() > 0.5f ? -1.f : 1.f);
            const Vec2 to(w.width * r.unit(), w.height + std::max(width(candidate), height(candidate)));
            candidate->runAction(sequence(together(moveTo(0.8f, to), rotateBy(0.8f, turn)),
                                          call([candidate] { candidate->setOpacity(0); })));
            g.playSoundEffectDropItem();
            logInfo("sprt_items[idx_free_item]->getTag()!=1");
            logInfo("found");
            g.level_progress = 0;
            return;
        }
        g.level_progress = 8;
    }
    Sprite* plank = item(0);
    // Easing the tilt stops the plank where it is. At -0.8 the slide left starts, -0.7 leaves it
    // running, and -0.2 clears the flag so that a new tilt can start it again.
    if ((a.x > -kTilt && g.flags[1]) || (a.x < kTilt && g.flags[2])) {
        g.flags[1] = g.flags[2] = false;
        plank->stopAllActions();
    }
    if (a.x < -kTilt && !g.flags[1]) {
        g.flags[1] = true;
        g.flags[2] = false;
        slidePlank(0);
    } else if (a.x > kTilt && !g.flags[2]) {
        g.flags[2] = true;
        slidePlank(window().width);
    }
}

void Room98::slidePlank(float x) {
    Sprite* plank = item(0);
    plank->stopAllActions();
    plank->runAction(moveTo(1, {x, plank->position().y}));
}

void Room98::began(Vec2 p) {
    if (!hit(p, door())) return;
    if (overlap(door(), item(0)))
        knock();
    else
        g.openTheDoor();
}

}  // namespace doors
