#include "engine/core/Random.h"

namespace engine {

Random& Random::shared() {
    static Random random;
    return random;
}

void Random::setSeed(std::uint64_t seed) {
    // Spread the seed so that nearby seeds give unrelated sequences.
    state_ = seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull;
    if (state_ == 0) state_ = 1;
}

std::uint32_t Random::next() {
    // xorshift64*: fast, small, and good enough for effects.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545f4914f6cdd1dull) >> 32);
}

}  // namespace engine
