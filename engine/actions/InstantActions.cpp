/*
 * Does its work in a single update() and ignores the progress value, so an instant acts whenever a
 * composite reaches it. Calls may end the action that owns this one, which is why composites look
 * at their target again afterwards.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

void Show::update(float) {
    if (target_) target_->setVisible(true);
}
FiniteAction* Show::clone() const {
    return make<Show>();
}
FiniteAction* Show::reverse() const {
    return make<Hide>();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
FiniteAction* Hide::clone() const {
    return make<Hide>();
}
FiniteAction* Hide::reverse() const {
    return make<Show>();
}

void ToggleVisibility::update(float) {
    // Reads the visibility at the moment it runs, so two toggles in a row cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}
FiniteAction* ToggleVisibility::clone() const {
    return make<ToggleVisibility>();
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
FiniteAction* Place::clone() const {
    return make<Place>(position_);
}

void CallFunc::update(float) {
    if (!target_ || !function_) return;
    // Held through the call: the function may stop the action that owns this one.
    Ref<Action> self(this);
    // Calls a copy, so changes a mutable function object makes to its own state are gone by the
    // next run.
    Function function = function_;
    function(target_);
}
FiniteAction* CallFunc::clone() const {
    return make<CallFunc>(function_);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}
FiniteAction* RemoveSelf::clone() const {
    return make<RemoveSelf>();
}

}  // namespace engine
