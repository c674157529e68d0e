/*
 * Buttons beside the door must be pressed in a chain, each while the one before it is still held.
 * Button sprites have even indices from 4 to 18, and the lit version of each is the next odd
 * index. multiBegan stores the index in the touch slot and asks the slots whether the previous
 * button is held. Success at index 18 opens the door, while a break in the chain sets
 * level_progress to 0 and leaves the lights for multiReleased to clear.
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
constexpr int kFirstButton = 4, kLastButton = 18;
}

void Room92::setup() {
    Sprite* sign = g.exitSign();
    const float w0 = width(item(0));
    item(0)->setPosition(left(sign) - w0, midY(sign));
    item(2)->setPosition(right(sign) + w0, midY(sign));
    item(1)->setPosition(item(0)->position());
    item(3)->setPosition(item(2)->position());
    item(1)->setOpacity(0);
    item(3)->setOpacity(0);
    const float b = bottom(door());
    for (int k = 0; k < kButtons; ++k) {
        Sprite* button = item(kFirstButton + 2 * k);
        Sprite* lit = item(kFirstButton + 2 * k + 1);
        const float bw = width(button), bh = height(button);
        // Even steps go left and odd ones right, climbing as they go: the first three sit 0.85,
        // 1.275 and 2.55 button heights above the door's bottom.
        if (k % 2 == 0)
            button->setPosition(left(door()) - 1.5f * bw, b + static_cast<float>(k + 1) * 0.85f * bh);
        else
            button->setPosition(right(door()) + 1.5f * bw, b + (static_cast<float>(k) + 0.5f) * 0.85f * bh);
        lit->setPosition(button->position());
        lit->setScale(1.5f * scale());
        lit->setVisible(false);
    }
}

void Room92::hideLitButtons() {
    for (int k = 0; k < kButtons; ++k) item(kFirstButton + 2 * k + 1)->setVisible(false);
}

void Room92::multiBegan(TouchSlot& slot, Vec2 p) {
    for (int k = 0; k < kButtons; ++k) {
        const int index = kFirstButton + 2 * k;
        if (!hit(p, item(index), 0.2f)) continue;
        g.level_progress = 1;
        g.playSoundEffect(6);
        item(index + 1)->setVisible(true);
        slot.active = true;
        slot.grabbed = index;
        logInfo("idx touch {}", index);
        // The first button has no predecessor, so it is accepted without the check below.
        if (index == kFirstButton) return;
        // Only the direct predecessor matters. Button 10 needs 8 held, but 6 may already be
        // released, so two fingers can climb in turns.
        if (!g.slots().holds(index - 2)) {
            logInfo("idx_item {} {}", index, "not ok");
            g.level_progress = 0;
            // All slots are switched off, so the fingers still down have to start over.
            for (TouchSlot& s : g.slots().all()) s.active = false;
            return;
        }
        logInfo("idx_item {} {}", index, "ok");
        if (index == kLastButton) {
            logInfo("18 - open the door");
            hideLitButtons();
            item(1)->runAction(fadeTo(0.3f, 255));
            item(3)->runAction(fadeTo(0.3f, 255));
            g.playSoundEffect(11);
            g.openTheDoor();
        }
        return;
    }
}

void Room92::multiReleased(TouchSlot* slot) {
    // The lower bound skips slots that hold no button index.
    if (slot && slot->grabbed >= kFirstButton)
        if (Sprite* lit = item(slot->grabbed + 1)) lit->setVisible(false);
    // After a broken chain, the first release puts out all the lights, not just that finger's own.
    if (g.level_progress == 0) hideLitButtons();
}

void Room92::began(Vec2 p) {
    if (hit(p, door())) knock();
}

}  // namespace doors
