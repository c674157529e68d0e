/*
 * Drives a hint picture through its visit: hidden at first, slid in from the left, then slid out
 * to the right. The hint's tag holds the state that show(), hide() and reset() share, while the
 * blink and the shade follow along where they exist. Sprites must be attached before show() has
 * any effect, and hide() acts only on a shown hint, running its callback when the slide out ends.
 */
#include "games/arcade/basic/SlidingHint.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

void SlidingHint::attach(Sprite* hint, Sprite* blink, Sprite* shade) {
    hint_ = hint;
    blink_ = blink;
    shade_ = shade;
    if (hint_) {
        hint_->setVisible(false);
        hint_->setTag(kGone);
    }
    if (blink_) blink_->setOpacity(0);
    if (shade_) shade_->setOpacity(0);
}

void SlidingHint::show(Node* layer, float w, float h, std::function<void()> leaveByItself) {
    if (!hint_) return;
    if (layer) {
        if (shade_ && shade_->parent() == layer) layer->reorderChild(shade_, 0);
        if (hint_->parent() == layer) layer->reorderChild(hint_, 0);
    }
    hint_->setTag(kShown);
    hint_->stopAllActions();
    hint_->setVisible(true);
    // With a window 1000 wide and a hint 400 wide, the slide runs from x = -200 to 500; hide()
    // later takes it on to 1200.
    hint_->setPosition(-hint_->boundingBox().size.width / 2, h / 2);
    logInfo("{:.2f} hint_hide_after_duration", timing_.hideAfter);
    FiniteAction* arrive = easeIn(moveTo(timing_.slide, Vec2(w / 2, h / 2)), timing_.easeRate);
    if (timing_.hideAfter > 0 && leaveByItself)
        hint_->runAction(sequence(arrive, delay(timing_.hideAfter), call(std::move(leaveByItself))));
    else
        hint_->runAction(arrive);
    if (blink_) {
        blink_->stopAllActions();
        blink_->runAction(repeatForever(sequence(fadeTo(timing_.blink, 255), fadeTo(timing_.blink, 0))));
    }
    if (shade_) {
        shade_->stopAllActions();
        shade_->setVisible(true);
        shade_->setOpacity(0);
        shade_->runAction(fadeTo(timing_.slide, timing_.shade));
    }
}

bool SlidingHint::hide(float w, float h, std::function<void()> gone) {
    if (!isShown()) return false;
    // The tag changes before the slide starts, so a second call during it returns false and `gone`
    // is not queued twice. Stopping the actions drops a pending leaveByItself.
    hint_->setTag(kGone);
    hint_->stopAllActions();
    const Vec2 away(w + hint_->boundingBox().size.width / 2, h / 2);
    hint_->runAction(sequence(easeOut(moveTo(timing_.slide, away), timing_.easeRate), call([this, gone] {
                                  hint_->setVisible(false);
                                  if (gone) gone();
                              })));
    if (blink_) {
        blink_->stopAllActions();
        blink_->runAction(fadeTo(timing_.slide, 0));
    }
    if (shade_) {
        shade_->stopAllActions();
        shade_->runAction(fadeTo(timing_.slide, 0));
    }
    return true;
}

void SlidingHint::reset() {
    if (hint_) {
        // Stopping a slide here also drops its callback, so neither leaveByItself nor `gone` runs
        // after a reset.
        hint_->stopAllActions();
        hint_->setVisible(false);
        hint_->setTag(kGone);
    }
    if (blink_) {
        blink_->stopAllActions();
        blink_->setOpacity(0);
    }
    if (shade_) {
        shade_->stopAllActions();
        shade_->setOpacity(0);
    }
}
