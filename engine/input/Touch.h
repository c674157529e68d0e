#pragma once
// A finger. Ids run from 0 to 9 and stay with the finger while it is down.
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace engine {

class Touch : public Object {
public:
    bool init() { return true; }
    int id() const { return id_; }
    // In design points, origin bottom left.
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }

    // Set by the dispatcher.
    void begin(int id, Vec2 location) { id_ = id, location_ = previous_ = start_ = location; }
    void moveTo(Vec2 location) { previous_ = location_, location_ = location; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

struct Acceleration {
    double x = 0, y = 0, z = 0;  // in g
    double timestamp = 0;
};

}  // namespace engine
