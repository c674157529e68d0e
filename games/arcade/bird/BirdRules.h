#pragma once
// The rules of the flying game apart from its pictures: how far a tap lifts the character, how the speeds change
// over a game and with the speed gift, and which gift floats by next.
#include <functional>
#include <vector>

class ZUBSettings;

// Speeds are times: seconds that the scenery takes to cross one window width, so smaller is faster.
struct SpeedModel {
    float configured = 2.5f;
    // The base speed, lowered by the steady speed-up of a game, and the current speed that the speed gift lowers.
    float base = 2.5f, current = 2.5f;
    float onGoing = 0.96f, onGoingLimit = 1.5f, giftLimit = 1.0f;

    static SpeedModel read(const ZUBSettings& settings);
    void reset() { base = current = configured; }
    // The steady speed-up, once a period: nothing before the first tap, with a factor of 0 or 1, or at the limit.
    bool speedUpOngoing(int taps);
    // The speed gift: a quarter faster, down to its limit.
    void speedUpGift();
    // A step back after the gift; true while the current speed is still below the base.
    bool slowDown();
};

struct LiftSettings {
    float flySize = 0.04f, tapExtra = 0.02f, speedExtra = 0;
    static LiftSettings read(const ZUBSettings& settings);
    // Points that a tap lifts: `burst` quick taps so far (the first is 1), in a window `height` tall.
    float lift(int burst, float height, const SpeedModel& speed) const;
};

// The gifts by their kinds (tags 1 to 6); further gifts have none.
enum class GiftKind { Grow = 1, Shrink = 2, Carrier = 3, Shield = 4, Coins = 5, Speed = 6 };

// The next gift's list index: never the seventh, never the last one drawn, not the shield while shielded, and not
// `excluded` (a carrier's own index for its passenger). When the exclusions leave nothing, the last one drawn is
// allowed again; when even that leaves nothing, -1 (no gift this time). `random` draws in [0, 1).
int drawGift(const std::vector<int>& tags, int last, bool shielded, int excluded,
             const std::function<double()>& random);

// A draw of the game in [0, 1).
double uniformDraw();
