#pragma once
// The parabola through a rocket's start, the apex it aims over and its target, and points along it.
#include <vector>

#include "engine/core/Geometry.h"

class ParabolaPath {
public:
    // Through p0 (start), p1 (apex) and p2 (target). Points that share an x make no parabola: the path is then the
    // line from the start to the target, or the start's height when those share an x too.
    ParabolaPath(engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, float ceiling);

    // The height at x, never above the ceiling (the visible height).
    float getYOfX(float x) const;
    // Up to n points, x stepping by (to - from) / n from the first step until x passes `to`. Nothing for n below 1
    // or a span that is not positive.
    std::vector<engine::Vec2> getPath(int n, float from, float to) const;

    float a = 0, b = 0, c = 0;

private:
    float ceiling_;
};
