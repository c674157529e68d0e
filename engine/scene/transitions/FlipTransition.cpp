#include "engine/scene/transitions/FlipTransition.h"

namespace engine {

FlipTransition* FlipTransition::create(float duration, Scene* scene, FlipAxis axis, FlipOrientation orientation) {
    auto* transition = make<FlipTransition>();
    if (!transition->initWith(duration, scene, axis, orientation)) return nullptr;
    return transition;
}

bool FlipTransition::initWith(float duration, Scene* scene, FlipAxis axis, FlipOrientation orientation) {
    if (!TransitionScene::initWith(duration, scene)) return false;
    axis_ = axis;
    orientation_ = orientation;
    return true;
}

void FlipTransition::show(float progress) {
    // Looking at a scene from the side turns it: from the right for a turn about the vertical line, from above for
    // one about the horizontal line. The right (or top) edge then comes towards the viewer.
    const float azimuth = axis_ == FlipAxis::Horizontal ? 0.0f : 90.0f;
    const bool rightOrUpOver = axis_ == FlipAxis::Horizontal ? orientation_ == FlipOrientation::RightOver
                                                             : orientation_ == FlipOrientation::UpOver;
    const float sign = rightOrUpOver ? 1.0f : -1.0f;
    if (progress < 0.5f) {
        // Gathering speed towards the edge-on view...
        const float turned = easeIn(2 * progress);
        out_->setVisible(true);
        in_->setVisible(false);
        out_->setOrbitView({.radius = 1, .zenith = sign * 90 * turned, .azimuth = azimuth});
    } else {
        // ...and slowing down as the incoming scene comes round the other way.
        const float turned = easeOut(2 * progress - 1);
        out_->setVisible(false);
        in_->setVisible(true);
        in_->setOrbitView({.radius = 1, .zenith = -sign * 90 * (1 - turned), .azimuth = azimuth});
    }
}

}  // namespace engine
