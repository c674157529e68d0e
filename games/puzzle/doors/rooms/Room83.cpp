/*
 * Covers the door with a stack of planks that slide sideways, and clears them away once neighbours
 * are pushed to opposite sides. A touch marks planks with kHeldTag, moved shifts the marked ones,
 * and ended removes the marks and checks the whole stack.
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
const Color3B kHeldTint(128, 0, 0);
constexpr float kSlack = 0.02f;  // of the window's width
}  // namespace

void Room83::setup() {
    const Size w = window();
    // The step of the starting pattern: in a window 960 wide it is 25, so the planks start 0, 25,
    // 50 and 25 right of the middle, and so on upwards.
    const float u = 0.026041666666666668f * w.width;
    const float steps[4] = {0, 1, 2, 1};
    float y = bottom(door());
    for (int j = 0; j < kPlanks; ++j) {
        Sprite* plank = item(j);
        plank->setPosition(w.width / 2 + u * steps[j % 4], y + height(plank) / 2);
        y = top(plank);
    }
    item(21)->setPosition(door()->position());
    g.reorderChild(door(), door()->zOrder());
    g.reorderChild(g.exitSign(), g.exitSign()->zOrder());
    g.reorderChild(g.exitSignLit(), g.exitSignLit()->zOrder());
}

void Room83::began(Vec2 p) {
    if (hit(p, door())) {
        knock();
        return;
    }
    for (int j = 0; j < kPlanks; ++j)
        if (hit(p, item(j))) {
            item(j)->setTag(kHeldTag);
            item(j)->runAction(tintTo(0.3f, kHeldTint));
        }
}

void Room83::moved(Vec2) {
    // Planks move by the finger's last step, not to its position, so they don't jump when gripped
    // away from their centre.
    const float dx = g.touchCurrent().x - g.touchPrevious().x;
    const float w = window().width;
    for (int j = 0; j < kPlanks; ++j) {
        Sprite* plank = item(j);
        if (plank->tag() != kHeldTag) continue;
        plank->setPosition(plank->position().x + dx, plank->position().y);
        // A plank never uncovers an edge of the window.
        if (left(plank) > 0) plank->setPosition(width(plank) / 2, plank->position().y);
        if (right(plank) < w) plank->setPosition(w - width(plank) / 2, plank->position().y);
    }
}

void Room83::ended(Vec2) {
    for (int j = 0; j < kPlanks; ++j) {
        Sprite* plank = item(j);
        if (plank->tag() != kHeldTag) continue;
        // Stops the tint towards kHeldTint, which a short touch leaves unfinished and which would
        // work against the one back to white.
        plank->stopAllActions();
        plank->runAction(tintTo(0.3f, Color3B::white()));
        plank->setTag(-1);
    }
    // Has to follow the loop, since checkLevel gives up at the first plank still marked as held.
    checkLevel();
}

void Room83::checkLevel() {
    const Size w = window();
    for (int j = 0; j < kPlanks; ++j) {
        Sprite* plank = item(j);
        if (plank->tag() == kHeldTag) return;
        // Planks that reach the window's top edge or lie above it don't count.
        if (top(plank) >= w.height) continue;
        // Even planks belong at the left stop and odd ones at the right. In a window 640 wide the
        // slack is 12.8: an even plank passes with its right edge at 652.8 or less, an odd one
        // with its left edge at -12.8 or more.
        if (j % 2 == 0 && right(plank) > (1 + kSlack) * w.width) {
            logInfo("{:2d}) maxx = {:.2f} width*1.05={:.2f}", j, right(plank), 1.05f * w.width);
            return;
        }
        if (j % 2 == 1 && left(plank) < -kSlack * w.width) {
            logInfo("{:2d}) minx = {:.2f} width*1.05={:.2f}", j, left(plank), 1.05f * w.width);
            return;
        }
    }
    g.flags[1] = true;
    g.playSoundEffectSpecial();
    for (int j = 0; j < kPlanks; ++j) {
        item(j)->stopAllActions();
        item(j)->runAction(fadeTo(2, 0));
    }
    LayerGameDoors* game = &g;
    // The wait equals the planks' fade, so the door opens when they are gone.
    g.runAction(sequence(delay(2), call([game] { game->openTheDoor(); })));
}

}  // namespace doors
