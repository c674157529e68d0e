/*
 * Each frame puts the two scenes a whole window apart along one axis, so they move as one strip
 * with no gap or overlap.
 */
#include "engine/scene/transitions/SlideTransition.h"

namespace engine {

SlideTransition* SlideTransition::create(float duration, Scene* scene, SlideFrom side) {
    auto* transition = make<SlideTransition>();
    if (!transition->initWith(duration, scene, side)) return nullptr;
    return transition;
}

bool SlideTransition::initWith(float duration, Scene* scene, SlideFrom side) {
    if (!TransitionScene::initWith(duration, scene)) return false;
    side_ = side;
    return true;
}

void SlideTransition::show(float progress) {
    const Size size = contentSize();
    Vec2 start;
    switch (side_) {
        case SlideFrom::Left: start = {-size.width, 0}; break;
        case SlideFrom::Right: start = {size.width, 0}; break;
        case SlideFrom::Top: start = {0, size.height}; break;
        case SlideFrom::Bottom: start = {0, -size.height}; break;
    }
    // Fast at first and settling at the end, as a thrown card does.
    const float moved = easeOut(progress);
    // From the left at width 800, progress 0.5 gives moved 0.75: the incoming scene stands at -200
    // and the outgoing one at 600, still 800 apart.
    in_->setPosition(start.x * (1 - moved), start.y * (1 - moved));
    out_->setPosition(-start.x * moved, -start.y * moved);
}

}  // namespace engine
