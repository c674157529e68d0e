/*
 * Two bolts must be dragged down and held there while another finger pushes the door up.
 * multiBegan ties a touch slot to one object, multiMoved only records positions, and afterTouch
 * turns the recorded distance into movement for all active slots together. Letting go in
 * multiReleased sends the object back to mid-screen, so the three drags have to overlap in time.
 * The grabbed codes 1 to 3 also index moves_ and the local moved array.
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
constexpr int kRightBolt = 1, kLeftBolt = 2, kDoor = 3;
}

void Room85::setup() {
    Sprite* rightBolt = item(0);
    Sprite* leftBolt = item(1);
    const float y = midY(door());
    float gap = 0.75f;
    // Tests whether the left bolt's outer edge would leave the screen at the wide gap; if so, both
    // bolts move closer to the door.
    if (left(door()) - gap * width(rightBolt) - width(leftBolt) / 2 < 0) gap = 0.55f;
    rightBolt->setPosition(right(door()) + gap * width(leftBolt), y);
    leftBolt->setPosition(left(door()) - gap * width(rightBolt), y);
    item(2)->setPosition(leftBolt->position().x, top(leftBolt) + 0.35f * height(item(3)));
    item(3)->setPosition(rightBolt->position().x, top(rightBolt) + 0.35f * height(item(2)));
    g.reorderChild(rightBolt, rightBolt->zOrder());
    g.reorderChild(leftBolt, leftBolt->zOrder());
}

Node* Room85::grabbed(int object) const {
    switch (object) {
        case kRightBolt: return item(0);
        case kLeftBolt: return item(1);
        case kDoor: return door();
        default: return nullptr;
    }
}

void Room85::multiBegan(TouchSlot& slot, Vec2 p) {
    // Any new touch restarts the counts of all objects, even a touch that then hits nothing.
    for (int& m : moves_) m = 0;
    if (hit(p, item(0))) {
        knock();
        slot.grabbed = kRightBolt;
        logInfo("t right");
    } else if (hit(p, item(1))) {
        slot.grabbed = kLeftBolt;
        logInfo("t left");
    } else if (hit(p, door())) {
        slot.grabbed = kDoor;
        logInfo("t door");
    } else {
        return;
    }
    slot.active = true;
    slot.previous = slot.current = p;
}

void Room85::multiMoved(TouchSlot& slot, Vec2 p) {
    slot.previous = slot.current;
    slot.current = p;
}

void Room85::afterTouch(int) {
    const float c = window().height / 2;
    const float hd = height(door());
    bool moved[4] = {};
    for (TouchSlot& slot : g.slots().all()) {
        // The solved state is read again for each slot, because an earlier slot in this same loop
        // may have opened the door.
        if (!slot.active || g.isSolved()) continue;
        Node* object = grabbed(slot.grabbed);
        if (!object) continue;
        const float dy = slot.current.y - slot.previous.y;
        logInfo("delta_move {:.2f}", dy);
        int& counter = moves_[slot.grabbed];
        // Marks this distance as used. Without it, a finger at rest would add the same dy again on
        // the next call.
        slot.previous = slot.current;
        if (dy != 0) moved[slot.grabbed] = true;
        if (slot.grabbed == kRightBolt || slot.grabbed == kLeftBolt) {
            if (dy < 0) ++counter;
            if (dy > 0 && counter > 0) --counter;
            // A bolt may travel one door height either way from mid-screen. With c 400 and hd 200
            // that is 200 to 600.
            const float y = std::clamp(object->position().y + dy, c - hd, c + hd);
            object->setPosition(object->position().x, y);
            continue;
        }
        if (dy < 0) --counter;
        if (dy > 0) ++counter;
        logInfo("delta door {:.2f}", dy);
        // Bolts count as drawn within a tenth of a door height of their lowest point. With c 400
        // and hd 200 the limit is 220, just above the clamp's 200.
        const float low = c - 0.9f * hd;
        if (item(0)->position().y <= low && item(1)->position().y <= low && dy > 0) {
            object->setPosition(object->position().x, object->position().y + dy);
            // Half a door height above the centre is enough; the door snaps to that point before
            // it glides the rest of the way.
            if (object->position().y > c + hd / 2) {
                g.playSoundEffectSpecial();
                object->setPosition(object->position().x, c + hd / 2);
                g.openTheDoor();
                object->runAction(moveTo(2, {object->position().x, c + hd}));
                for (Sprite* bolt : {item(0), item(1)}) bolt->runAction(moveTo(2, {bolt->position().x, c}));
            }
        }
        // Keeps the door from resting below mid-screen.
        if (object->position().y < c) object->setPosition(object->position().x, c);
    }
    // All three objects must have moved within this one call, otherwise progress goes back to 0.
    if (moved[kRightBolt] && moved[kLeftBolt] && moved[kDoor])
        logInfo("ok - [{}] [{}] [{}]", moves_[kRightBolt], moves_[kLeftBolt], moves_[kDoor]);
    else
        g.level_progress = 0;
}

void Room85::multiReleased(TouchSlot* slot) {
    if (!slot || !slot->active) return;
    if (Node* object = grabbed(slot->grabbed)) {
        // Leftover movement is stopped first so that it cannot compete with the glide back to the
        // centre.
        object->stopAllActions();
        object->runAction(moveTo(0.3f, {object->position().x, window().height / 2}));
    }
}

}  // namespace doors
