#pragma once
// The rules of the two-runner game, apart from its pictures: the obstacle types and how the next one is drawn,
// how many obstacles a level holds, how the fall and the gaps change from level to level, where the pair of
// runners stands, and how the fingers on the two halves of the screen steer it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class ZUBSettings;

struct ObstacleType {
    std::string image;
    // "LEFT", "RIGHT", "CENTER", "RIGHTANDLEFT", "LEFTANDRIGHT"; anything else keeps the previous x.
    std::string orientation;
    bool halfOut = false;
    bool inAndOut = false;
    float inAndOutSpeed = 0.5f;
    float rotatePerSecond = 0;

    bool isPair() const { return orientation == "RIGHTANDLEFT" || orientation == "LEFTANDRIGHT"; }
};

struct CourseSettings {
    float moveDuration, moveDurationMin, levelSpeedUp, heightScalar;
    int obstaclesPerLevel;
    float obstaclesIncrease;
    float gap, gapMin, gapSpeedUp;
    float scalePercent, blinkSpeed;
    // One key read twice: the two opacities of the pulse, unless the key sets both.
    int blinkFade1, blinkFade2;
    float lineBlinkSpeed;
    int lineFade1, lineFade2;
    bool lineFadeWhenCross;
    float runnerPosition, runnerMoveDuration;

    static CourseSettings read(const ZUBSettings& settings, const std::string& prefix);
};

class SplitRunCourse {
public:
    // Obstacle types 1 to 100, up to the first empty picture name.
    static std::vector<ObstacleType> readTypes(const ZUBSettings& settings, const std::string& prefix);
    // How many of the types level `level` draws from: its "LEVEL%d_OBSTACLES_LIMIT", at most every type.
    static int typesOfLevel(const ZUBSettings& settings, const std::string& prefix, int level, int typeCount);

    // The next type among the first `n`: another than the previous one, of another orientation. When no type
    // differs in orientation, any other type; with one type, that one. `random` gives a draw in [0, 1).
    static int drawType(const std::vector<ObstacleType>& types, int n, int previous,
                        const std::function<double()>& random);
    // The draw of the game: lrand48() in thousandths.
    static double thousandths();

    // A level holds at most this many obstacles, whatever the settings ask for.
    static constexpr int kMostObstacles = 1000;

    // Obstacles of a level, counted as the game counts them (a float limit), up to the most a level holds.
    static bool moreObstacles(const CourseSettings& course, int level, int made) {
        return made < kMostObstacles &&
               static_cast<float>(made) < static_cast<float>(course.obstaclesPerLevel) +
                                              static_cast<float>(level - 1) * course.obstaclesIncrease;
    }

    // The timings of the game: the fall duration d (seconds per window height), its first value, and the gap.
    struct Timings {
        float duration = 5, firstDuration = 5, gap = 0.3f;
        int level = 1;
        float ratio() const { return firstDuration > 0 ? duration / firstDuration : 1; }
    };
    static Timings firstLevel(const CourseSettings& course);
    static void nextLevel(const CourseSettings& course, Timings& timings);
};

// Where the pair of runners stands: in the middle, against the left or against the right edge.
struct RunnerPoints {
    engine::Vec2 centre1, centre2, left1, left2, right1, right2;
    static RunnerPoints of(float windowWidth, float y, float width1, float width2);
};

// Fingers on the two halves of the screen, by touch id 0 to 9.
class Steering {
public:
    enum Mode { Began = 0, Moved = 1, Ended = 2, Recompute = 3 };
    struct Slot {
        bool active = false, left = false, right = false;
    };
    // One touch; ids outside 0 to 9 are ignored. An ended touch without a slot clears the first active one.
    void touch(int id, float x, Mode mode, float windowWidth);
    // What the fingers hold now; true when it differs from the state held before, which it then becomes.
    bool update();
    void clearSlots() { slots_ = {}; }
    void setState(bool left, bool right) { left_ = left, right_ = right; }

    bool left() const { return left_; }
    bool right() const { return right_; }
    const Slot& slot(int id) const { return slots_[static_cast<std::size_t>(id)]; }

private:
    std::array<Slot, 10> slots_{};
    bool left_ = false, right_ = false;
};
