#pragma once
// Swings the node's orbit view (see OrbitView) from a start to start + delta for each of radius, zenith and
// azimuth; angles in degrees. It lands exactly on its final view.
#include "engine/actions/Action.h"

namespace engine {

class OrbitCamera : public IntervalAction {
public:
    OrbitCamera(float duration, float radius, float deltaRadius, float zenith, float deltaZenith, float azimuth,
                float deltaAzimuth)
        : IntervalAction(duration),
          radius_(radius),
          deltaRadius_(deltaRadius),
          zenith_(zenith),
          deltaZenith_(deltaZenith),
          azimuth_(azimuth),
          deltaAzimuth_(deltaAzimuth) {}
    void update(float progress) override;
    FiniteAction* clone() const override;
    FiniteAction* reverse() const override;

private:
    float radius_, deltaRadius_, zenith_, deltaZenith_, azimuth_, deltaAzimuth_;
};

}  // namespace engine
