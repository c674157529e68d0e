/*
 * Turns a level's key and value dictionary into steps with sounds, and tells which of a step's
 * sounds a tap sets off. Reading settles the step count first, then reads the steps one after
 * another by their numbered keys. A touch range stays plain text in its sound until a tap, when
 * soundsForTap parses it and tests the point against it. No state is kept between calls.
 */
#include "screens/guide/GuideLevel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "framework/utils/Pattern.h"

using framework::fillPattern;

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<float> number(std::string_view text) {
    text = trimmed(text);
    // from_chars takes no leading plus, so "+0.5" has to lose its sign first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "0.5x" fails because parsing stops before the x. The
    // finite test turns away "inf" and "nan", which from_chars accepts.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A flag that is on unless it is missing, empty, "false" or "NO" (a level file may also hold a real boolean).
bool flagSet(const engine::Value& value) {
    if (value.kind() == engine::Value::Kind::Boolean) return value.asBool();
    const std::string text = value.asString();
    return !text.empty() && text != "false" && text != "NO";
}

}  // namespace

std::optional<GuideTouchRange> GuideTouchRange::parse(std::string_view text) {
    float values[4] = {};
    std::size_t count = 0;
    std::string_view rest = text;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // Without a further comma this takes all that is left. A trailing comma, as in "0,0,1,1,",
        // leaves an empty fifth piece, which is no number.
        const std::optional<float> value = number(rest.substr(0, comma));
        // The count is tested before the store below, so a fifth number can't be written past the
        // array.
        if (!value || count == 4) {
            engine::logWarning("guide: the touch range \"{}\" is not four numbers, the sound has no area", text);
            return std::nullopt;
        }
        values[count++] = *value;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (count != 4) {
        engine::logWarning("guide: the touch range \"{}\" is not four numbers, the sound has no area", text);
        return std::nullopt;
    }
    return GuideTouchRange{values[0], values[1], values[2], values[3]};
}

int GuideLevel::stepsCount(const engine::Value& dictionary) {
    // Kept in 64 bits until it is within bounds: 5000 becomes 1000 and -3 becomes 1, with no
    // narrowing before the test.
    const std::int64_t count = dictionary["STEPS_COUNT"].asInt();
    if (count > kMaxSteps) {
        engine::logWarning("guide: {} steps cut to {}", count, kMaxSteps);
        return kMaxSteps;
    }
    // None or a negative count still shows the level's first step.
    return static_cast<int>(std::max<std::int64_t>(count, 1));
}

GuideLevel GuideLevel::read(const engine::Value& dictionary) {
    GuideLevel level;
    const int steps = stepsCount(dictionary);
    level.steps.reserve(static_cast<std::size_t>(steps));
    // Keys count from 1 and the vector from 0, so step s lies at index s - 1.
    for (int s = 1; s <= steps; ++s) level.steps.push_back(readStep(dictionary, s));
    // The upper bound is the general limit, not this level's count: a focus of 7 in a level of
    // three steps stays 7 here, and LayerGuide cuts it to 3.
    level.focus = static_cast<int>(std::clamp<std::int64_t>(dictionary["STEP_FOCUS"].asInt(), 1, kMaxSteps));
    level.forceFocus = flagSet(dictionary["STEP_FORCE_FOCUS"]);
    return level;
}

GuideStep GuideLevel::readStep(const engine::Value& dictionary, int s) {
    GuideStep step;
    step.videoLink = dictionary[fillPattern("STEP%d_VIDEO_LINK", s)].asString();
    step.urlLink = dictionary[fillPattern("STEP%d_URL_LINK", s)].asString();
    for (int i = 1; i <= kMaxSounds; ++i) {
        const std::string key = fillPattern("STEP%d_AUDIO%d", s, i);
        std::string file = dictionary[key].asString();
        // A gap ends the list: with AUDIO1 and AUDIO3 but no AUDIO2, the step has one sound.
        if (file.empty()) break;
        step.sounds.push_back({.file = std::move(file),
                               .autoplay = dictionary[key + "_AUTOPLAY"].asBool(false),
                               .touchRange = dictionary[key + "_TOUCH_RANGE"].asString()});
    }
    return step;
}

std::vector<std::string> GuideLevel::soundsForTap(const GuideStep& step, engine::Vec2 point) {
    std::vector<std::string> sounds;
    for (const GuideSound& sound : step.sounds) {
        if (sound.touchRange.empty()) break;
        const std::optional<GuideTouchRange> range = GuideTouchRange::parse(sound.touchRange);
        if (range && range->contains(point)) sounds.push_back(sound.file);
    }
    return sounds;
}
