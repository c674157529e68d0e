/*
 * Opens the door at the first touch on it; this floor has no puzzle to solve.
 */
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "games/puzzle/doors/LayerGameDoors.h"
#include "games/puzzle/doors/rooms/Rooms.h"

using namespace engine;

namespace doors {

void Room100::began(Vec2 p) {
    if (hit(p, door())) g.openTheDoor();
}

}  // namespace doors
