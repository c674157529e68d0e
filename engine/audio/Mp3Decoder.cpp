/*
 * Decodes a whole MP3 file into 16-bit samples in memory with mpg123. It checks the file, sets the
 * output formats it accepts, then reads chunk by chunk until the stream ends. A problem on the way
 * returns a DecodedSound with only its error set, so partial audio is never handed out.
 */
#include "engine/audio/Mp3Decoder.h"

#include <fmt/format.h>
#include <mpg123.h>

#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

DecodedSound failure(std::string reason) {
    DecodedSound sound;
    sound.error = std::move(reason);
    return sound;
}

// Owns one decoder handle for the length of a decode.
struct Handle {
    // Both members start empty, so the destructor is right at whichever return decode() leaves,
    // and closes only a stream that was opened.
    mpg123_handle* decoder = nullptr;
    bool opened = false;
    ~Handle() {
        if (opened) mpg123_close(decoder);
        if (decoder) mpg123_delete(decoder);
    }
};

}  // namespace

DecodedSound Mp3Decoder::decode(const std::string& path) {
    std::error_code failed;
    // Directories are refused here too. Passing an error code keeps these file checks from
    // throwing.
    if (!std::filesystem::is_regular_file(path, failed)) return failure("no such file");
    const auto bytes = std::filesystem::file_size(path, failed);
    if (failed) return failure("unreadable file");
    if (bytes == 0) return failure("empty file");
    if (bytes > kMaxFileBytes) return failure(fmt::format("file of {} bytes is too large", bytes));

    // A no-op in current versions of the library, needed by older ones, and harmless to repeat.
    static std::once_flag initialised;
    // Decodes may run on several threads at once, since the audio engine releases its lock around
    // them.
    std::call_once(initialised, [] { mpg123_init(); });

    Handle handle;
    int error = MPG123_OK;
    handle.decoder = mpg123_new(nullptr, &error);
    if (!handle.decoder) return failure("no decoder");
    mpg123_param(handle.decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Any rate and channel count, always as 16-bit samples, which every mixer takes.
    mpg123_format_none(handle.decoder);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle.decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (mpg123_open(handle.decoder, path.c_str()) != MPG123_OK) return failure("cannot open");
    handle.opened = true;

    DecodedSound sound;
    // Stays 0 until the stream reports its format, so samples without a known format would be
    // refused.
    std::size_t limit = 0;
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        std::size_t got = 0;
        const int status = mpg123_read(handle.decoder, chunk.data(), chunk.size(), &got);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle.decoder, &rate, &channels, &encoding);
            // Zero channels means no format was seen yet. A repeated report of the same format is
            // accepted, but a change is not, as the result has room for one rate and channel
            // count.
            if (sound.channels != 0 && (rate != sound.sampleRate || channels != sound.channels))
                return failure("the stream changes its format midway");
            sound.sampleRate = static_cast<int>(rate);
            sound.channels = channels;
            // Counts samples over all channels: 44100 Hz stereo allows 88200 per second.
            limit = static_cast<std::size_t>(rate) * static_cast<std::size_t>(channels) * kMaxSeconds;
        }
        if (got > 0) {
            // The library counts bytes: 8192 bytes are 4096 samples.
            const std::size_t count = got / sizeof(std::int16_t);
            if (sound.samples.size() + count > limit)
                return failure(fmt::format("longer than {} seconds", kMaxSeconds));
            const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.data());
            sound.samples.insert(sound.samples.end(), samples, samples + count);
        }
        // Tested after the copy, so samples delivered along with the end status are kept.
        if (status == MPG123_DONE) break;
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            return failure(fmt::format("broken stream ({})", mpg123_plain_strerror(status)));
    }
    if (sound.channels == 0 || sound.samples.empty()) return failure("no audio in the file");
    return sound;
}

}  // namespace engine
