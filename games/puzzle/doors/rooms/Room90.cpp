/*
 * Nine presses on a button followed by a pause open the door. Each press replaces a timer whose
 * end asks the game to reset progress, and resetProgress judges the count before clearing it.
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
constexpr int kPresses = 9;
}

void Room90::setup() {
    item(0)->setPosition(midX(door()), bottom(door()));
    item(1)->setPosition(right(door()) + width(item(1)), midY(door()));
}

void Room90::began(Vec2 p) {
    if (hit(p, door())) knock();
    if (!hit(p, item(1))) return;
    g.level_progress += 1;
    g.playSoundEffectMorse();
    item(1)->stopActionByTag(kResetTag);
    // The ninth press gets a shorter wait. A tenth press within that 0.9 replaces the timer and
    // makes the count 10, which no longer matches.
    const float wait = g.level_progress == kPresses ? 0.9f : 1.5f;
    LayerGameDoors* game = &g;
    Action* reset = item(1)->runAction(sequence(delay(wait), call([game] { game->resetLevelProgress(); })));
    reset->setTag(kResetTag);
}

void Room90::ended(Vec2) {
    // The signal sounds only while the finger is down.
    SharedZUBAudioManager()->stopAllEffects();
}

void Room90::resetProgress() {
    // Only an exact count opens the door; either way the next attempt starts from zero.
    if (g.level_progress == kPresses) {
        g.openTheDoor();
        item(0)->runAction(moveTo(0.75f, {left(door()) - width(item(0)) / 2, item(0)->position().y}));
    }
    g.level_progress = 0;
}

}  // namespace doors
