#pragma once
// The engine's random numbers. One seeded generator, so a script run with the same seed repeats exactly;
// nothing in the engine uses rand().
#include <cstdint>

namespace engine {

class Random {
public:
    static Random& shared();

    explicit Random(std::uint64_t seed = kDefaultSeed) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint32_t next();
    // In [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // In [-1, 1).
    float signedUnit() { return unit() * 2 - 1; }
    // In [low, high).
    float between(float low, float high) { return low + (high - low) * unit(); }

    static constexpr std::uint64_t kDefaultSeed = 0x5eed;

private:
    std::uint64_t state_ = 0;
};

}  // namespace engine
