/*
 * Holding the left or right half of the screen sends a pair of sprites to that side, and the right
 * order of holds raises a shutter in stages. The order is left, right, both released, then both
 * held. afterTouch compares the held sides with flags 1 (right) and 2 (left) and starts a run only
 * when they differ. When the run arrives, the game's checkLevel is called, and the check here
 * advances or resets level_progress.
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

void Room89::setup() {
    g.reorderChild(door(), door()->zOrder());
    const Size w = window();
    item(0)->setPosition(width(item(0)) / 2, bottom(door()) - height(item(0)));
    item(1)->setPosition(w.width - width(item(0)) / 2, item(0)->position().y);
    item(2)->setPosition(w.width / 2, bottom(item(0)) + 0.7f * height(item(2)));
    item(3)->setPosition(w.width / 2, item(2)->position().y);
    for (int k : {4, 5}) {
        item(k)->setPosition(door()->position());
        // The negative x scale mirrors the sprite; shutterTo has to preserve that sign.
        item(k)->setScaleX(-item(k)->scaleX());
    }
}

void Room89::multiBegan(TouchSlot& slot, Vec2 p) {
    slot.active = true;
    // A touch exactly on the middle line counts as right.
    if (p.x < window().width / 2) {
        slot.left = true;
        logInfo("left");
    } else {
        slot.right = true;
        logInfo("right");
    }
}

void Room89::runTo(float x) {
    Sprite* runner = item(2);
    Sprite* companion = item(3);
    // This also cancels the arrival check of an unfinished run. A player changing sides therefore
    // has the length of one run to press the other half before the empty centre is judged.
    runner->stopAllActions();
    companion->stopAllActions();
    LayerGameDoors* game = &g;
    runner->runAction(sequence(moveTo(1, {x, runner->position().y}), call([game] { game->checkLevel(); })));
    companion->runAction(moveTo(1, {x, runner->position().y}));
}

void Room89::afterTouch(int) {
    auto& f = g.flags;
    const bool L = g.slots().any(&TouchSlot::left);
    const bool R = g.slots().any(&TouchSlot::right);
    // Once progress has reached 3, two held sides split the pair, item 2 to the right and item 3
    // to the left. It comes first and sets both flags, so the single-side cases below do not pull
    // them together again.
    if ((!f[1] || !f[2]) && g.level_progress > 2 && L && R) {
        f[1] = f[2] = true;
        item(2)->stopAllActions();
        item(3)->stopAllActions();
        LayerGameDoors* game = &g;
        item(2)->runAction(
            sequence(moveTo(1, {item(1)->position().x, item(2)->position().y}), call([game] { game->checkLevel(); })));
        item(3)->runAction(moveTo(1, {item(0)->position().x, item(2)->position().y}));
    }
    if (!f[1] && R) {
        f[1] = true;
        runTo(item(1)->position().x);
    }
    if (!f[2] && L) {
        f[2] = true;
        runTo(item(0)->position().x);
    }
    if (f[1] && !R) {
        f[1] = false;
        runTo(door()->position().x);
    }
    if (f[2] && !L) {
        f[2] = false;
        runTo(door()->position().x);
    }
}

void Room89::shutterTo(float factor) {
    Sprite* shutter = item(5);
    shutter->stopActionByTag(kShutterTag);
    // Scaling works around the middle, so the centre moves too and the top edge stays level with
    // the door's. If the full height is 400, factor 0.5 gives h 200 and a centre 100 below the
    // top.
    const float h = shutter->contentSize().height * scale() * factor;
    const float sx = shutter->scaleX() < 0 ? -scale() : scale();
    Action* a = shutter->runAction(
        together(scaleTo(0.5f, sx, scale() * factor), moveTo(0.5f, {shutter->position().x, top(door()) - h / 2})));
    a->setTag(kShutterTag);
}

void Room89::step(int progress, float factor) {
    g.playSoundEffect(10);
    g.level_progress = progress;
    shutterTo(factor);
}

void Room89::checkLevel() {
    const auto& f = g.flags;
    const float centre = window().width / 2;
    const float x = item(2)->position().x;
    switch (g.level_progress) {
        case 0:
            // A wrong hold at this stage is ignored; from stage 1 on it costs all progress.
            if (f[2] && !f[1] && x < centre) step(1, 0.82f);
            break;
        case 1:
            if (f[1] && !f[2] && x > centre)
                step(2, 0.5f);
            else
                g.resetLevelProgress();
            break;
        case 2:
            if (!f[1] && !f[2])
                step(3, 0.2f);
            else
                g.resetLevelProgress();
            break;
        case 3:
            // The sprites' position is not tested here, only that both sides are still held on
            // arrival.
            if (f[1] && f[2]) {
                g.playSoundEffect(10);
                g.level_progress = 4;
                g.openTheDoor();
            } else {
                g.resetLevelProgress();
            }
            break;
        default: break;
    }
}

void Room89::resetProgress() {
    g.level_progress = 0;
    shutterTo(1);
    g.playSoundEffect(12);
}

}  // namespace doors
