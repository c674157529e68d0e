/*
 * Hands the chimes a shuffled set of tags, which pick the sound each one plays, and opens the door
 * once they are touched in the order of their tags from 1 up. The player has to find that order by
 * ear, and level_progress holds the last right tag.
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
constexpr int kNotesFrom = 0, kNotesTo = 15, kSwaps = 16;
}

void Room82::setup() {
    Sprite* first = item(0);
    const float w = width(first), h = height(first);
    // Four rows fill the door's height exactly: with a door of 400 and chimes of 70 the gap is 40,
    // and the fourth row ends at the door's top. All places use the size of item 0.
    const float gap = (height(door()) - 4 * h) / 3;
    const float xs[4] = {left(door()) - 0.81f * w, left(door()) - 1.31f * w, left(door()) - 0.81f * w,
                         left(door()) - 1.31f * w};
    const float xr[4] = {right(door()) + 0.75f * w, right(door()) + 1.25f * w, right(door()) + 0.75f * w,
                         right(door()) + 1.25f * w};
    float y = bottom(door()) + h / 2;
    for (int i = 0; i < 4; ++i) {
        item(i)->setPosition(xs[i], y);
        item(4 + i)->setPosition(xr[i], y);
        y += h + gap;
    }
    for (int k = 8; k < 24; ++k) item(k)->setOpacity(0);
    for (int i = 0; i < kChimes; ++i) item(i)->setTag(i + 1);
    Random& r = Random::shared();
    for (int n = 0; n < kSwaps; ++n) {
        const int a = static_cast<int>(r.unit() * kChimes);
        int b = static_cast<int>(r.unit() * (kChimes - 1));
        // Skipping over a makes b a different chime without a second draw: for a = 3, a draw of 3
        // becomes 4 and a 2 stays 2. Swapping keeps every tag present once, so the order can
        // always be completed.
        if (b >= a) ++b;
        const int tag = item(a)->tag();
        item(a)->setTag(item(b)->tag());
        item(b)->setTag(tag);
    }
}

void Room82::began(Vec2 p) {
    if (hit(p, door())) {
        knock();
        return;
    }
    for (int i = 0; i < kChimes; ++i) {
        Sprite* chime = item(i);
        if (!hit(p, chime)) continue;
        const int tag = chime->tag();
        logInfo("doors: chime {} rings {}-{}.mp3", i + 1, g.currentFloor(), tag);
        g.playSoundEffectLevel(tag);
        chime->stopAllActions();
        chime->runAction(sequence(scaleTo(0.1f, 1.35f * scale()), scaleTo(0.5f, scale())));
        for (int k = kNotesFrom; k <= kNotesTo; ++k) {
            Sprite* note = item(k);
            // A note in flight is not yet at opacity 0 and is passed over; its fade frees it after
            // a second.
            if (note->opacity() != 0) continue;
            const Size w = window();
            note->setOpacity(255);
            note->setScale(0.5f * scale());
            note->setPosition(chime->position());
            note->runAction(together(moveTo(1, {w.width * Random::shared().unit(), w.height}), scaleTo(1, 2 * scale()),
                                     fadeTo(1, 0)));
            g.playSoundEffectLevel(tag);
            break;
        }
        // Tag 1 starts a run at any moment, even in the middle of one: 1, 2, 1 leaves the progress
        // at 1, while 1, 2, 4 drops it to 0.
        if (tag == 1)
            g.level_progress = 1;
        else
            g.level_progress = tag == g.level_progress + 1 ? g.level_progress + 1 : 0;
        if (g.level_progress == kChimes) g.openTheDoor();
        return;
    }
}

}  // namespace doors
