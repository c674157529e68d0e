/*
 * Fits a curve through three points when it is built, then reads heights off its coefficients at
 * evenly spaced x.
 */
#include "games/arcade/rockets/ParabolaPath.h"

#include <algorithm>

using namespace engine;

ParabolaPath::ParabolaPath(Vec2 p0, Vec2 p1, Vec2 p2, float ceiling) : ceiling_(ceiling) {
    const float x0 = p0.x, y0 = p0.y, x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    if (x1 != x0 && x2 != x0 && x2 != x1) {
        // L: the height at x2 of the line through p0 and p1.
        const float line = ((y1 - y0) * x2 + x1 * y0 - x0 * y1) / (x1 - x0);
        // The points (0, 0), (1, 3) and (3, 3) give a line height of 9 at x = 3, so a = (3 - 9) /
        // (3 * 2) = -1, b = 4 and c = 0.
        a = (y2 - line) / ((x2 - x0) * (x2 - x1));
        b = (y1 - y0) / (x1 - x0) - a * (x0 + x1);
        c = (x1 * y0 - x0 * y1) / (x1 - x0) + a * x0 * x1;
    } else if (x2 != x0) {
        b = (y2 - y0) / (x2 - x0);
        c = y0 - b * x0;
    } else {
        c = y0;
    }
}

float ParabolaPath::getYOfX(float x) const {
    return std::min(a * x * x + b * x + c, ceiling_);
}

std::vector<Vec2> ParabolaPath::getPath(int n, float from, float to) const {
    std::vector<Vec2> points;
    if (n < 1 || !(to > from)) return points;
    points.reserve(static_cast<std::size_t>(n));
    const float step = (to - from) / static_cast<float>(n);
    // The start itself is left out: from 0 to 8 with n = 4 the points lie at 2, 4, 6 and 8.
    float x = from + step;
    while (x <= to && points.size() < static_cast<std::size_t>(n)) {
        points.emplace_back(x, getYOfX(x));
        x += step;
    }
    return points;
}
