#pragma once
// A guide level as its dictionary tells it: the steps, each a picture or a video, with the sounds that play by
// themselves or when a marked area of the step is tapped, an optional web link, and the step to show first. The
// dictionary comes from a level file or from the item's settings; the screen shows what this reads.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Value.h"

// "x1,y1,x2,y2": the part of a step where a tap plays a sound, in the step's own measure, (0, 0) bottom left to
// (1, 1) top right.
struct GuideTouchRange {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // Null, with a log line, unless the text holds exactly four numbers.
    static std::optional<GuideTouchRange> parse(std::string_view text);
    bool contains(engine::Vec2 point) const { return point.x >= x1 && point.x <= x2 && point.y >= y1 && point.y <= y2; }
};

struct GuideSound {
    // A file name inside the item's folder.
    std::string file;
    bool autoplay = false;
    // Empty when the sound has no area.
    std::string touchRange;
};

struct GuideStep {
    std::string videoLink;
    std::string urlLink;
    // Up to the first empty name.
    std::vector<GuideSound> sounds;
};

struct GuideLevel {
    // Counts come from content authors and servers: longer lists are cut here, so that a wrong figure can't stall
    // the screen.
    static constexpr int kMaxSteps = 1000;
    static constexpr int kMaxSounds = 100;

    std::vector<GuideStep> steps;
    // The step shown first, from 1.
    int focus = 1;
    // The level's focus wins over the step the player saw last.
    bool forceFocus = false;

    // "STEPS_COUNT" (at least 1), "STEP%d_..." and "STEP_FOCUS" / "STEP_FORCE_FOCUS".
    static GuideLevel read(const engine::Value& dictionary);
    // Step s (from 1): its links and its sounds up to the first empty name.
    static GuideStep readStep(const engine::Value& dictionary, int s);
    static int stepsCount(const engine::Value& dictionary);

    // The sounds that a tap at this point of the step plays, in order. The scan ends at the first sound without an
    // area; a sound whose area can't be read is passed over.
    static std::vector<std::string> soundsForTap(const GuideStep& step, engine::Vec2 point);
};
