/*
 * Blends the three values of an orbit view linearly and sets them on the target together. The
 * start values come from the constructor, so the node's own view is not read; at progress 1 the
 * deltas are added unscaled.
 */
#include "engine/actions/OrbitCamera.h"

#include "engine/scene/Node.h"

namespace engine {

void OrbitCamera::update(float progress) {
    if (!target_) return;
    OrbitView view;
    if (progress == 1) {
        view.radius = radius_ + deltaRadius_;
        view.zenith = zenith_ + deltaZenith_;
        view.azimuth = azimuth_ + deltaAzimuth_;
    } else {
        view.radius = radius_ + deltaRadius_ * progress;
        view.zenith = zenith_ + deltaZenith_ * progress;
        view.azimuth = azimuth_ + deltaAzimuth_ * progress;
    }
    target_->setOrbitView(view);
}

FiniteAction* OrbitCamera::clone() const {
    return make<OrbitCamera>(duration_, radius_, deltaRadius_, zenith_, deltaZenith_, azimuth_, deltaAzimuth_);
}

FiniteAction* OrbitCamera::reverse() const {
    // Swings back from the end: radius 5 with delta 3 becomes 8 with delta -3.
    return make<OrbitCamera>(duration_, radius_ + deltaRadius_, -deltaRadius_, zenith_ + deltaZenith_, -deltaZenith_,
                             azimuth_ + deltaAzimuth_, -deltaAzimuth_);
}

}  // namespace engine
