/*
 * Ties the door to the wall clock: three sliding pieces, each with a cable and a pulsing light,
 * stop for good when the clock shows their time. setup places the pictures, starts the loops and
 * makes the first check, and checkLevel then asks for the next one itself. The shared flags
 * remember the stopped pieces, in whatever order they come, and the third one opens the door.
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
// Seconds between two checks. checkLevel compares the exact minute, so this has to stay below 60
// or a matching minute could pass unseen.
constexpr float kRecheck = 30;
}

void Room80::setup() {
    const Size w = window();
    g.reorderChild(door(), door()->zOrder());
    const float d = ZUBSettings::sharedZUBSettings()->floatForKey("DOORS_LEVEL80_MOVE_DURATION", 4);
    const float dh = height(door());
    const float db = bottom(door()) - 0.2f * dh;
    item(0)->setPosition(left(door()) + 0.1f * width(door()), db);
    item(1)->setPosition(right(door()) - 0.1f * width(door()), db);
    item(2)->setPosition(midX(door()), db);
    item(2)->setVisible(false);
    item(3)->setRotation(-90);
    item(3)->setPosition(w.width - width(item(3)) / 2, bottom(door()) + 0.1f * dh);
    for (int k = 0; k < 3; ++k) {
        Sprite* cable = item(4 + k);
        cable->setScaleY(w.height);
        cable->setPosition(midX(item(k)), top(item(k)) + height(cable) / 2);
    }
    item(6)->setVisible(false);
    Sprite* wire = item(7);
    wire->setScaleY(w.width);
    wire->setRotation(-90);
    // After the quarter turn the wire's length lies along x, so half of its stretched height moves
    // it left until its right end meets item 3.
    wire->setPosition(left(item(3)) - wire->contentSize().height * w.width / 2, midY(item(3)));
    for (int k : {8, 9}) {
        item(k)->setPosition(door()->position());
        item(k)->setOpacity(0);
        item(k)->setScale(0);
    }
    item(10)->setPosition(door()->position());
    Sprite* dark = item(11);
    dark->setPosition(w.width / 2, w.height / 2);
    dark->setScaleX(w.width);
    dark->setScaleY(w.height);
    dark->setOpacity(180);
    g.reorderChild(dark, dark->zOrder());
    for (int k = 0; k <= 10; ++k) g.reorderChild(item(k), item(k)->zOrder());

    const float s = scale();
    auto grow = [&] { return together(fadeTo(d, 255), scaleTo(d, s)); };
    auto fade = [&] { return together(fadeTo(d, 0), scaleTo(d, 0)); };
    // The lights take turns in a common cycle of 6 * d: with d = 4, item 8 is full at 8 s, item 9
    // at 16 s and item 10 at 24 s, each fading over the next 4 s.
    item(8)->runAction(repeatForever(sequence(delay(d), grow(), fade(), delay(3 * d))));
    item(9)->runAction(repeatForever(sequence(delay(3 * d), grow(), fade(), delay(d))));
    item(10)->runAction(repeatForever(sequence(fade(), delay(4 * d), grow())));
    auto slideX = [&](int k, float to) {
        // The way back is read from the item, so the loops may start only after the placing above.
        const Vec2 from = item(k)->position();
        item(k)->runAction(repeatForever(sequence(moveTo(d, {to, from.y}), moveTo(d, from))));
    };
    slideX(0, midX(door()) - width(item(4)) / 2);
    slideX(4, midX(door()) - width(item(4)) / 2);
    slideX(1, midX(door()) + width(item(5)) / 2);
    slideX(5, midX(door()) + width(item(5)) / 2);
    for (int k : {3, 7}) {
        const Vec2 from = item(k)->position();
        item(k)->runAction(
            repeatForever(sequence(moveTo(2 * d, {from.x, top(door()) - 0.1f * dh}), moveTo(2 * d, from))));
    }
    checkLevel();
}

// The end freezes where it is, its cable blinks and is gone after 0.5 + 2 s, and its light shrinks
// away over d.
void Room80::cut(int end, int cable, int light) {
    const float d = ZUBSettings::sharedZUBSettings()->floatForKey("DOORS_LEVEL80_MOVE_DURATION", 4);
    g.playSoundEffectElectric();
    item(end)->stopAllActions();
    item(cable)->stopAllActions();
    item(cable)->runAction(sequence(delay(0.5f), blink(2, 20), call([this, cable] { item(cable)->setOpacity(0); })));
    item(light)->stopAllActions();
    item(light)->runAction(together(blink(4, 40), fadeTo(d, 0), scaleTo(d, 0)));
}

void Room80::checkLevel() {
    if (g.isSolved()) return;
    const std::tm now = ZUBUtils::getCurrentDateTime();
    const int hour = now.tm_hour, minute = now.tm_min;
    logInfo("hour {} min {}", hour, minute);
    auto& f = g.flags;
    if ((hour == 1 || hour == 13) && minute == 30 && !f[1]) {
        f[1] = true;
        cut(1, 5, 9);
    } else if ((hour == 12 || hour == 0) && minute == 0 && !f[2]) {
        f[2] = true;
        cut(0, 4, 8);
    } else if ((hour == 11 || hour == 23) && minute == 45 && !f[3]) {
        f[3] = true;
        cut(3, 7, 10);
    }
    if (f[1] && f[2] && f[3]) {
        const float d = ZUBSettings::sharedZUBSettings()->floatForKey("DOORS_LEVEL80_MOVE_DURATION", 4);
        LayerGameDoors* game = &g;
        // The 2.5 s let the last cable finish blinking; with d = 4 the dark then lifts in 2 s, so
        // the door opens 4.5 s after the last match.
        item(11)->runAction(sequence(delay(2.5f), call([game] { game->playSoundEffectSpecial(); }), fadeTo(d / 2, 0),
                                     call([game] { game->openTheDoor(); })));
        return;
    }
    g.checkLevelAfterDelay(kRecheck);
}

// The clock ran on in the background, so a check comes after a second instead of waiting out
// kRecheck.
void Room80::enterForeground() {
    g.checkLevelAfterDelay(1);
}

void Room80::began(Vec2 p) {
    if (hit(p, door())) knock();
}

}  // namespace doors
