/*
 * Reads the course numbers and obstacle types from prefixed settings keys and works out obstacle
 * draws, level timings, runner positions and steering. The course functions keep nothing between
 * calls: firstLevel makes the timings, nextLevel advances them in place, and the caller passes in
 * the previous obstacle index. Steering does keep state: touch() records fingers in slots, and
 * update() folds the slots into one left and right pair.
 */
#include "games/arcade/splitrun/SplitRunCourse.h"

#include <algorithm>
#include <cstdlib>

#include "framework/settings/ZUBSettings.h"

namespace {

constexpr int kMostTypes = 100;

}  // namespace

// Every key is the prefix joined to a fixed name, with a default for a missing key. Designated
// initialisers must follow the order in which CourseSettings declares its fields, so a new setting
// goes in the same place in both.
CourseSettings CourseSettings::read(const ZUBSettings& s, const std::string& p) {
    const auto f = [&](const char* name, float def) { return s.floatForKey(p + name, def); };
    return {.moveDuration = f("GAME_MOVE_DURATION", 5),
            .moveDurationMin = f("GAME_MOVE_DURATION_MIN", 1),
            .levelSpeedUp = f("GAME_LEVEL_SPEED_UP_PERCENT", 1.1f),
            .heightScalar = f("SCREEN_HEIGHT_SCALAR_FOR_DURATION", 15),
            .obstaclesPerLevel = s.integerForKey(p + "OBSTACLES_PER_LEVEL", 10),
            .obstaclesIncrease = f("OBSTACLES_PER_LEVEL_INCREASE_BY", 0),
            .gap = f("OBSTACLES_INTERVAL_SCREEN_PERCENT", 0.3f),
            .gapMin = f("OBSTACLES_INTERVAL_SCREEN_PERCENT_MIN", 0.2f),
            .gapSpeedUp = f("OBSTACLES_INTERVAL_SCREEN_PERCENT_SPEED_UP", 0.9f),
            .scalePercent = f("OBSTACLES_SCALE_PERCENT", 0.9f),
            .blinkSpeed = f("OBSTACLES_BLINK_SPEED", 0.5f),
            .blinkFade1 = s.integerForKey(p + "OBSTACLES_BLINK_FADE1", 255),
            .blinkFade2 = s.integerForKey(p + "OBSTACLES_BLINK_FADE1", 200),
            .lineBlinkSpeed = f("NEXT_LEVEL_LINE_BLINK_SPEED", 0.5f),
            .lineFade1 = s.integerForKey(p + "NEXT_LEVEL_LINE_BLINK_FADE1", 255),
            .lineFade2 = s.integerForKey(p + "NEXT_LEVEL_LINE_BLINK_FADE2", 200),
            .lineFadeWhenCross = s.boolForKey(p + "NEXT_LEVEL_LINE_FADE_WHEN_CROSS", true),
            .runnerPosition = f("RUNNER_POSITION_SCREEN_PERCENT", 0.4f),
            .runnerMoveDuration = f("RUNNER_MOVE_DURATION", 0.4f)};
}

std::vector<ObstacleType> SplitRunCourse::readTypes(const ZUBSettings& s, const std::string& p) {
    std::vector<ObstacleType> types;
    for (int i = 1; i <= kMostTypes; ++i) {
        const std::string n = p + "OBSTACLE" + std::to_string(i) + "_";
        // Numbering must have no gaps: if OBSTACLE3_ has no picture, the list ends at two types
        // even when OBSTACLE4_ has one.
        const std::string image = s.valueForKey(n + "IMAGE_FILENAME");
        if (image.empty()) break;
        types.push_back({.image = image,
                         .orientation = s.valueForKey(n + "ORIENTATION"),
                         .halfOut = s.boolForKey(n + "HALF_OUT"),
                         .inAndOut = s.boolForKey(n + "IN_AND_OUT"),
                         .inAndOutSpeed = s.floatForKey(n + "IN_AND_OUT_SPEED", 0.5f),
                         .rotatePerSecond = s.floatForKey(n + "ROTATE_ANGLE_PER_SECOND", 0)});
    }
    return types;
}

int SplitRunCourse::typesOfLevel(const ZUBSettings& s, const std::string& p, int level, int typeCount) {
    const int limit = s.integerForKey(p + "LEVEL" + std::to_string(level) + "_OBSTACLES_LIMIT", typeCount);
    // With 6 types, a limit of 9 gives 6 and a limit of -1 gives 0; a level without the key draws
    // from all 6.
    return std::clamp(limit, 0, typeCount);
}

int SplitRunCourse::drawType(const std::vector<ObstacleType>& types, int n, int previous,
                             const std::function<double()>& random) {
    n = std::min(n, static_cast<int>(types.size()));
    // This answers 0 for an empty list too, so the caller must check that a type exists before
    // using the index.
    if (n < 2) return 0;
    const std::string before = previous >= 0 && previous < static_cast<int>(types.size())
                                   ? types[static_cast<std::size_t>(previous)].orientation
                                   : std::string();
    // Drawing again until a type fits is a fair draw among the types that fit.
    std::vector<int> fits;
    for (int i = 0; i < n; ++i)
        if (i != previous && types[static_cast<std::size_t>(i)].orientation != before) fits.push_back(i);
    // With two or more types, at least one index differs from the previous one, so this second
    // pass cannot leave the list empty.
    if (fits.empty())
        for (int i = 0; i < n; ++i)
            if (i != previous) fits.push_back(i);
    // The clamp keeps the index in range: with 3 fitting types a draw of 0.5 gives 1.5, cut to 1,
    // while a draw of 1.0 would otherwise give 3, one past the end.
    const double r = std::clamp(random(), 0.0, 0.999999);
    return fits[static_cast<std::size_t>(r * static_cast<double>(fits.size()))];
}

double SplitRunCourse::thousandths() {
    return static_cast<double>(lrand48() % 1000) / 1000;
}

SplitRunCourse::Timings SplitRunCourse::firstLevel(const CourseSettings& course) {
    return {.duration = course.moveDuration, .firstDuration = course.moveDuration, .gap = course.gap, .level = 1};
}

void SplitRunCourse::nextLevel(const CourseSettings& course, Timings& t) {
    t.duration = std::max(course.moveDurationMin, t.duration * course.levelSpeedUp);
    // With the default settings the gap goes 0.3, 0.27, 0.243, 0.2187 and then stays at the floor
    // of 0.2.
    t.gap = std::max(course.gapMin, t.gap * course.gapSpeedUp);
    ++t.level;
}

RunnerPoints RunnerPoints::of(float w, float y, float w1, float w2) {
    RunnerPoints p;
    // Half of the free width lies to the left of the pair. With a window of 320 and two runners of
    // 40, the centres are 140 and 180 in the middle, 20 and 60 at the left, 260 and 300 at the
    // right.
    const float centre = (w - w1 - w2) / 2 + w1 / 2;
    p.centre1 = {centre, y};
    p.centre2 = {centre + w1, y};
    p.left1 = {w1 / 2, y};
    p.left2 = {w1 / 2 + w1, y};
    const float right = w - w1 - w2 + w1 / 2;
    p.right1 = {right, y};
    p.right2 = {right + w1, y};
    return p;
}

void Steering::touch(int id, float x, Mode mode, float windowWidth) {
    if (mode == Recompute) return;
    if (mode == Ended) {
        Slot* slot = id >= 0 && id < 10 && slots_[static_cast<std::size_t>(id)].active
                         ? &slots_[static_cast<std::size_t>(id)]
                         : nullptr;
        if (!slot)
            for (Slot& other : slots_)
                if (other.active) {
                    slot = &other;
                    break;
                }
        if (slot) *slot = {};
        return;
    }
    if (id < 0 || id >= 10) return;
    // Began and Moved both rewrite the whole slot, so a finger that slides across the middle
    // changes sides. A finger exactly on the middle is active but holds neither side.
    slots_[static_cast<std::size_t>(id)] = {.active = true, .left = x<windowWidth / 2, .right = x> windowWidth / 2};
}

// Fingers on both halves give left and right together. left() and right() keep their old values
// after touch() until this runs.
bool Steering::update() {
    bool left = false, right = false;
    for (const Slot& slot : slots_) {
        left = left || slot.left;
        right = right || slot.right;
    }
    if (left == left_ && right == right_) return false;
    left_ = left;
    right_ = right;
    return true;
}
