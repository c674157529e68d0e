/*
 * Switches on both sides of the door toggle lamps, and the door opens once the lamps show one
 * fixed pattern. Items 0 to 29 are the switches, and each has its lamp 30 places higher. A lamp's
 * visibility is its on or off state. began rebuilds the full picture after a touch away from the
 * door and stores the verdict in patternCorrect, which a later tap on the door reads.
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
constexpr int kLampOffset = 30, kRows = 5, kColumns = 3;
// Lamps lit on the left of the door (all others there dark) and dark on the right (all others there lit).
constexpr int kLeftLit[] = {34, 40}, kRightDark[] = {49, 55};
}  // namespace

bool Room88::isPattern(const std::vector<bool>& lit) {
    // Indices run up to 59, so a shorter or empty list is rejected before it is read.
    if (lit.size() < 60) return false;
    for (int k = 30; k < 60; ++k) {
        // Lamps 30 to 44 are on the left and 45 to 59 on the right. Lamp 34 must be lit, 35 dark,
        // 49 dark and 50 lit, which makes 15 lit lamps in total.
        const bool left = k < 45;
        const bool marked = left ? (k == kLeftLit[0] || k == kLeftLit[1]) : (k == kRightDark[0] || k == kRightDark[1]);
        const bool want = left ? marked : !marked;
        if (lit[static_cast<std::size_t>(k)] != want) return false;
    }
    return true;
}

void Room88::setup() {
    const float b = bottom(door());
    const float l0 = left(door()) - 0.15f * width(door());
    const float r0 = right(door()) + 0.15f * width(door());
    for (int v = 0; v < kRows; ++v)
        for (int c = 0; c < kColumns; ++c) {
            const int j = kColumns * v + c;
            Sprite* s = item(j);
            const float sw = width(s), sh = height(s);
            const float y = b + sh * (static_cast<float>(v) + 0.5f);
            // Columns count outward from the door on both sides, so the halves mirror each other.
            // Switch 4 sits in row 1, column 1, and its twin is item 19.
            s->setPosition(l0 - sw * (static_cast<float>(c) + 0.5f), y);
            item(15 + j)->setPosition(r0 + sw * (static_cast<float>(c) + 0.5f), y);
        }
    for (int j = 0; j < kSwitches; ++j) {
        item(kLampOffset + j)->setPosition(item(j)->position());
        item(kLampOffset + j)->setVisible(false);
    }
}

void Room88::began(Vec2 p) {
    if (hit(p, door())) {
        if (g.patternCorrect) {
            g.playSoundEffect(9);
            g.openTheDoor();
        } else {
            knock();
        }
        return;
    }
    for (int j = 0; j < kSwitches; ++j) {
        if (!hit(p, item(j))) continue;
        Sprite* lamp = item(kLampOffset + j);
        lamp->setVisible(!lamp->isVisible());
        g.playSoundEffectButton();
    }
    std::vector<bool> lit(60, false);
    for (int k = kLampOffset; k < 60; ++k) lit[static_cast<std::size_t>(k)] = item(k)->isVisible();
    g.patternCorrect = isPattern(lit);
}

}  // namespace doors
