/*
 * A parcel is pressed until it has grown, then dragged onto a sign to open the door.
 * level_progress drives the steps: 0 is idle, 1 growing, 2 loose and draggable, 3 delivered. The
 * growing animation ends by calling the game's checkLevel, and the check here frees the parcel
 * only if the device is tilted the right way. Moving off too early or releasing elsewhere returns
 * progress to 0 and shrinks the parcel.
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

void Room86::setup() {
    g.setAccelerometerEnabled(true);
    Sprite* parcel = item(0);
    parcel->setPosition(right(door()) + width(parcel), top(door()) - height(parcel) / 2);
    item(1)->setPosition(width(item(1)) / 2, bottom(door()) - 0.1f * height(item(1)));
    g.reorderChild(parcel, parcel->zOrder());
}

void Room86::shrinkBack() {
    // Stopping the tagged sequence also drops its pending level check, so an abandoned press
    // cannot free the parcel later.
    item(0)->stopActionByTag(kGrowTag);
    item(0)->runAction(scaleTo(2.5f, scale()));
}

void Room86::began(Vec2 p) {
    // A press on the sign is left for ended to handle, so it never reaches the door or parcel
    // tests below.
    if (hit(p, item(1))) return;
    if (hit(p, door())) {
        knock();
        return;
    }
    if (g.level_progress == 0 && hit(p, item(0))) {
        g.level_progress = 1;
        LayerGameDoors* game = &g;
        Action* grow =
            item(0)->runAction(sequence(scaleTo(2.5f, 1.25f * scale()), call([game] { game->checkLevel(); })));
        grow->setTag(kGrowTag);
    }
}

void Room86::checkLevel() {
    const Acceleration& a = g.lastAcceleration();
    // The x axis must dominate: x 0.8, y 0.1, z 0.2 passes, while z -0.5 fails. On failure
    // progress stays 1 until the finger leaves the parcel or lifts.
    if (g.level_progress == 1 && a.x > 0.75 && std::abs(a.z) < 0.4 && std::abs(a.y) < 0.3) {
        g.level_progress = 2;
        return;
    }
    shrinkBack();
}

void Room86::moved(Vec2 p) {
    if (g.level_progress == 2) {
        item(0)->setPosition(p);
    } else if (g.level_progress == 1 && !hit(p, item(0))) {
        g.level_progress = 0;
        shrinkBack();
    }
}

void Room86::ended(Vec2 p) {
    Sprite* parcel = item(0);
    Sprite* sign = item(1);
    // Must be tested before the general release case below, which would also match progress 2 and
    // undo the delivery.
    if (g.level_progress == 2 && hit(p, sign)) {
        g.level_progress = 3;
        parcel->stopAllActions();
        const float away = -window().width / 2;
        LayerGameDoors* game = &g;
        parcel->runAction(sequence(together(scaleTo(1, 0.5f), rotateTo(1, 90), moveTo(1, sign->position())),
                                   call([game] {
                                       game->playSoundEffectSpecial();
                                       game->openTheDoor();
                                   }),
                                   moveBy(1, {away, 0})));
        // The delay of 1 matches the parcel's flight, so sign and parcel then leave the screen
        // side by side.
        sign->runAction(sequence(delay(1), moveBy(1, {away, 0})));
    } else if (g.level_progress > 0) {
        g.level_progress = 0;
        shrinkBack();
    } else if (hit(p, sign, -0.1f)) {
        const ZUBSettings& s = *ZUBSettings::sharedZUBSettings();
        g.playSoundEffectMenuButton();
        g.showPopupWith(
            LayerGameDoors::kPopupFollow, s.colorForKey("DOORS_LEVEL86_POPUP_COLOR", {73, 100, 157}),
            s.valueForKey("DOORS_LEVEL86_POPUP_TITLE", "Get more hints"),
            s.valueForKey("DOORS_LEVEL86_POPUP_MESSAGE", "Visit our Facebook Page\nand get more hints\nfor FREE!"),
            ZUBPopUp::kButtonsBoth);
    }
}

}  // namespace doors
