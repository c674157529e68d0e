/*
 * Works out speeds, tap lifts and the next gift from settings and plain numbers, without touching
 * a sprite. A speed is held as two values: the periodic step lowers the base, the gift lowers only
 * the current one, and the step back raises the current one until it meets the base. The lift
 * grows with quick taps and, by a setting, with how far the base has moved from the configured
 * speed.
 */
#include "games/arcade/bird/BirdRules.h"

#include <algorithm>
#include <cstdlib>

#include "framework/settings/ZUBSettings.h"

namespace {

// The seventh gift of a list is never drawn.
constexpr int kNeverDrawn = 6;
constexpr float kGiftFactor = 0.75f;
constexpr int kMostQuickTaps = 4;

}  // namespace

SpeedModel SpeedModel::read(const ZUBSettings& s) {
    SpeedModel model;
    model.configured = s.floatForKey("GAMEJB_SPEED", 2.5f);
    model.onGoing = s.floatForKey("GAMEJB_SPEED_UP_ONGOING", 0.96f);
    model.onGoingLimit = s.floatForKey("GAMEJB_SPEED_UP_ONGOING_LIMIT", 1.5f);
    model.giftLimit = s.floatForKey("GAMEJB_SPEED_LIMIT", 1.0f);
    model.reset();
    return model;
}

bool SpeedModel::speedUpOngoing(int taps) {
    if (onGoing == 0 || onGoing == 1 || taps == 0 || base <= onGoingLimit) return false;
    const float next = base * onGoing;
    // A current speed already under the new base, as after a gift, is left alone. From base 2.5
    // the next is 2.4: a current 2.5 becomes 2.4, while 1.875 stays.
    if (current > next) current *= onGoing;
    base = std::max(next, onGoingLimit);
    return true;
}

void SpeedModel::speedUpGift() {
    current = std::max(current * kGiftFactor, giftLimit);
}

bool SpeedModel::slowDown() {
    current = std::min(current / kGiftFactor, base);
    return current < base;
}

LiftSettings LiftSettings::read(const ZUBSettings& s) {
    return {.flySize = s.floatForKey("GAMEJB_BIRD_FLY_SIZE", 0.04f),
            .tapExtra = s.floatForKey("GAMEJB_BIRD_FLY_SIZE_TAP_EXTRA", 0.02f),
            .speedExtra = s.floatForKey("GAMEJB_BIRD_FLY_SIZE_SPEED_EXTRA", 0)};
}

float LiftSettings::lift(int burst, float height, const SpeedModel& speed) const {
    // The first tap adds no extra; the fifth and later ones add four.
    const int n = std::clamp(burst - 1, 0, kMostQuickTaps);
    return height * (flySize + tapExtra * (static_cast<float>(n) + speedExtra * (speed.configured - speed.base)));
}

int drawGift(const std::vector<int>& tags, int last, bool shielded, int excluded,
             const std::function<double()>& random) {
    const auto fits = [&](int i, bool allowLast) {
        if (i == kNeverDrawn || i == excluded || (!allowLast && i == last)) return false;
        return !(shielded && tags[static_cast<std::size_t>(i)] == static_cast<int>(GiftKind::Shield));
    };
    std::vector<int> choices;
    for (bool allowLast : {false, true}) {
        for (int i = 0; i < static_cast<int>(tags.size()); ++i)
            if (fits(i, allowLast)) choices.push_back(i);
        if (!choices.empty()) break;
    }
    if (choices.empty()) return -1;
    // The upper clamp keeps the index inside the list even for a draw of 1.
    const double r = std::clamp(random(), 0.0, 0.999999);
    return choices[static_cast<std::size_t>(r * static_cast<double>(choices.size()))];
}

double uniformDraw() {
    // lrand48 gives 31 bits.
    return static_cast<double>(lrand48()) / 2147483648.0;
}
