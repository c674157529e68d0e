#pragma once
// Decodes a whole MP3 file into signed 16-bit samples. The audio engine hands the result to the mixer in one piece,
// so a sound is refused outright when it is too large to hold in memory.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved
    std::string error;                  // why nothing was decoded; empty on success

    bool ok() const { return error.empty(); }
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

class Mp3Decoder {
public:
    // A file larger than this is not a sound that the apps ship; refusing it early keeps a bad download cheap.
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
    // Longer music would take hundreds of megabytes once decoded.
    static constexpr int kMaxSeconds = 10 * 60;

    // Never throws; a missing, broken, empty or oversized file gives an empty sound with its reason.
    static DecodedSound decode(const std::string& path);
};

}  // namespace engine
