#pragma once
// Measures of rendered sound, for the tests that listen to the mixer's loopback output.
#include <cmath>
#include <cstddef>
#include <vector>

namespace testing_support {

// The rate the tests open the loopback device at.
constexpr int kLoopbackRate = 44100;

// The root mean square of the samples; 0 for none.
inline double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples) sum += double(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// How strongly one frequency sounds in samples at the loopback rate; 0 for none.
inline double amplitudeAt(const std::vector<float>& samples, double frequency) {
    const double step = 2 * M_PI * frequency / kLoopbackRate;
    double re = 0, im = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        re += samples[i] * std::cos(step * double(i));
        im -= samples[i] * std::sin(step * double(i));
    }
    return samples.empty() ? 0 : 2 * std::hypot(re, im) / double(samples.size());
}

}  // namespace testing_support
