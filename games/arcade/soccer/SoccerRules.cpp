/*
 * Reads the game's settings with a fallback for each value, keeps the clock and computes spots
 * outside the field. A bonus takes two calls: bite reports that one is earned and raises a flag,
 * addReward pays it and lowers the flag, and tick reports the state in between.
 */
#include "games/arcade/soccer/SoccerRules.h"

#include "engine/core/Random.h"
#include "framework/settings/ZUBSettings.h"

using namespace engine;

SoccerSettings SoccerSettings::read(const ZUBSettings& s) {
    return {.players = s.integerForKey("SOCCERBITE_COUNT_PLAYERS", 3),
            .biterSpeedPercent = s.floatForKey("SOCCERBITE_BITER_PLAYER_SPEED_PERCENT", 0.7f),
            .victimSpeedPercent = s.floatForKey("SOCCERBITE_VICTIM_PLAYER_SPEED_PERCENT", 0.3f),
            .startTime = s.integerForKey("SOCCERBITE_TIME_START_FOR_LEVEL", 10),
            .bitesForReward = s.integerForKey("SOCCERBITE_COUNT_BITES_FOR_REWARD", 10),
            .timeReward = s.floatForKey("SOCCERBITE_TIME_REWARD_FOR_BITES", 10),
            .speedIncrease = s.floatForKey("SOCCERBITE_SPEED_INCREASE_SPEED", 0.07f),
            .continuePrice = s.integerForKey("SOCCERBITE_CONTINUE_GAME_PRICE", 1000),
            .continueLimit = s.integerForKey("SOCCERBITE_ALLOW_CONTINUTATION_LIMIT", 1),
            .continueTime = s.integerForKey("SOCCERBITE_CONTINUE_TIME", 20)};
}

float randomRange(float a, float b) {
    return a + (b - a) * Random::shared().unit();
}

bool SoccerClock::bite() {
    ++bites_;
    // A count that is not above 0 never earns a bonus rather than dividing by it.
    if (bitesForReward_ <= 0 || bites_ % bitesForReward_ != 0) return false;
    // With a count of 10 this is reached at bites 10, 20 and 30; tick then answers Adding until
    // addReward is called.
    adding_ = true;
    return true;
}

void SoccerClock::addReward() {
    time_ += reward_;
    adding_ = false;
}

SoccerClock::Tick SoccerClock::tick(float dt) {
    time_ -= dt;
    // Tested before the time, so a round with a bonus pending is not reported as over even at 0 or
    // below.
    if (adding_) return Tick::Adding;
    if (time_ <= 0) return Tick::Over;
    return time_ <= kHurry ? Tick::Hurry : Tick::Steady;
}

Vec2 outsidePosition(Corner corner, bool besideStrip, float along, Size field, Size size) {
    const float vw = field.width, vh = field.height, w = size.width, h = size.height;
    // The cases go half the player's size beyond the edge, so a box centred on the result just
    // touches the field: size 40 x 60 beside the top right of an 800 x 600 field, with along 0.5,
    // gives (820, 450).
    const auto span = [&](float from, float to) { return from + (to - from) * along; };
    switch (corner) {
        case Corner::BottomLeft: return besideStrip ? Vec2(-w / 2, span(0, vh / 2)) : Vec2(span(0, vw / 2), -h / 2);
        case Corner::TopLeft: return besideStrip ? Vec2(-w / 2, span(vh / 2, vh)) : Vec2(span(0, vw / 2), vh + h / 2);
        case Corner::TopRight:
            return besideStrip ? Vec2(vw + w / 2, span(vh / 2, vh)) : Vec2(span(vw / 2, vw), vh + h / 2);
        case Corner::BottomRight:
        default: return besideStrip ? Vec2(vw + w / 2, span(0, vh / 2)) : Vec2(span(vw / 2, vw), -h / 2);
    }
}

Vec2 randomOutsidePosition(int region, Size field, Size size) {
    const bool beside = Random::shared().next() % 2 == 1;
    const float along = Random::shared().unit();
    // Negative regions wrap too: -1 gives 3, and 6 gives 2.
    return outsidePosition(static_cast<Corner>(((region % 4) + 4) % 4), beside, along, field, size);
}
