/*
 * Plays one piece of music and a limited number of overlapping effects through OpenAL. A play or
 * preload call resolves its path, takes the lock, opens the output with start() and gets a buffer
 * from soundFor(), which decodes on first use; playing then attaches the buffer to a source. What
 * lives only while the output is open sits in Output and goes with close(). The mutex is not
 * recursive, so resolve(), which locks it briefly, must run before the caller takes the lock.
 */
#include "engine/audio/AudioEngine.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/audio/Mp3Decoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Enough for the busiest screen's overlapping effects; beyond it the oldest one-shot effect gives way.
constexpr std::size_t kMaxVoices = 24;

// One OpenAL source and what it last played. Voices are reused, so the id tells whether a caller's
// effect is still the one on this source.
struct Voice {
    ALuint source = 0;
    ALuint buffer = 0;
    unsigned id = 0;  // 0 once stopped by hand
    bool loop = false;
    std::uint64_t order = 0;  // when it started, to find the oldest
};

ALint stateOf(ALuint source) {
    // If the query fails the value stays as set here, so the source counts as stopped.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// A paused source is not free, because its effect may still be resumed. AL_INITIAL is the state of
// a source that has not played yet.
bool isFree(const Voice& voice) {
    const ALint state = stateOf(voice.source);
    return state == AL_STOPPED || state == AL_INITIAL;
}

float clampVolume(float volume) {
    return volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN counts as silence
}

// Music and effects are heard as they are, wherever the listener stands.
void makeFlat(ALuint source) {
    // A position relative to the listener and fixed at zero moves along with the listener, and a
    // rolloff of 0 turns off fading by distance.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
}

// Returns 0 with the reason when the mixer refuses the samples.
ALuint upload(const DecodedSound& sound, std::string& error) {
    // The vector counts single samples, not frames: one second of stereo at 44100 Hz is 88200
    // samples, or 176400 bytes. The size must fit the signed ALsizei that alBufferData takes.
    const std::size_t bytes = sound.samples.size() * sizeof(std::int16_t);
    if (bytes > static_cast<std::size_t>(std::numeric_limits<ALsizei>::max()) || sound.channels > 2) {
        error = "too large for the mixer";
        return 0;
    }
    // OpenAL keeps an error until it is read. Clearing it here makes sure the check below reports
    // only what these calls caused.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, sound.samples.data(),
                 static_cast<ALsizei>(bytes), sound.sampleRate);
    if (const ALenum failed = alGetError(); failed != AL_NO_ERROR) {
        // The buffer may exist although filling it failed, so it is deleted before giving up.
        if (buffer) alDeleteBuffers(1, &buffer);
        error = fmt::format("the mixer refused it ({})", alGetString(failed) ? alGetString(failed) : "?");
        return 0;
    }
    return buffer;
}

}  // namespace

// Has no destructor that frees OpenAL objects: close() does that, and start() cleans up after
// itself when opening fails. Music has a source of its own, so effects can never take it over.
struct AudioEngine::Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    ALuint musicSource = 0;
    std::string musicFile;  // the piece on the music source
    std::unordered_map<std::string, ALuint> music;
    std::unordered_map<std::string, ALuint> effects;
    std::vector<Voice> voices;
    std::uint64_t starts = 0;

    Voice* voiceFor(unsigned id) {
        // Voices stopped by hand carry id 0, so without this test a caller passing 0 would be
        // given one of them.
        if (id == 0) return nullptr;
        for (auto& voice : voices)
            if (voice.id == id) return &voice;
        // A finished voice keeps its id until it is reused, so callers that pause or resume also
        // check its state.
        return nullptr;
    }

    // A finished voice, a new one, or the oldest one-shot effect. Looping and paused effects are kept: the game
    // means to stop or resume them.
    Voice* freeVoice() {
        // The returned pointer points into the vector and holds only until a later call adds a
        // voice. Use it at once, under the lock.
        for (auto& voice : voices)
            if (isFree(voice)) return &voice;
        if (voices.size() < kMaxVoices) {
            alGetError();
            ALuint source = 0;
            alGenSources(1, &source);
            // When the mixer has no more sources to give, the search goes on below and takes over
            // a voice, even with fewer than kMaxVoices.
            if (alGetError() == AL_NO_ERROR) {
                makeFlat(source);
                return &voices.emplace_back(Voice{.source = source});
            }
        }
        // With a looping voice of order 3 and playing one-shots of order 5 and 8, the one of order
        // 5 is stopped. If all voices loop or are paused, the result is null.
        Voice* oldest = nullptr;
        for (auto& voice : voices)
            if (!voice.loop && stateOf(voice.source) == AL_PLAYING && (!oldest || voice.order < oldest->order))
                oldest = &voice;
        if (oldest) alSourceStop(oldest->source);
        return oldest;
    }

    // Covers finished voices too, since they stay attached to their buffer. Detaching needs a
    // stopped source, hence the stop first. Clearing the id makes later calls with it do nothing.
    void stopVoicesOf(ALuint buffer) {
        for (auto& voice : voices) {
            if (voice.buffer != buffer) continue;
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            voice.buffer = 0;
            voice.id = 0;
        }
    }
};

AudioEngine& AudioEngine::shared() {
    // Never freed: the host may still end the engine while the process winds down.
    static AudioEngine* const engine = new AudioEngine;
    return *engine;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() {
    std::lock_guard lock(mutex_);
    close();
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    std::lock_guard lock(mutex_);
    resolver_ = std::move(resolver);
}

std::string AudioEngine::resolve(const std::string& path) const {
    // Copied under the lock, so that another thread may replace the resolver while this call runs
    // the old one.
    PathResolver resolver;
    {
        std::lock_guard lock(mutex_);
        resolver = resolver_;
    }
    // Called without the lock, so that a resolver may itself ask the engine something.
    if (!resolver || path.empty() || path.front() == '/') return path;
    return resolver(path);
}

bool AudioEngine::start() {
    if (output_) return true;
    if (silent_) return false;
    // Built up in a local, so output_ is set only once everything works; the rest of the class can
    // take a non-null output_ as ready for use.
    auto output = std::make_unique<Output>();
    output->loopback = loopback_;
    std::string problem;
    if (loopback_) {
        output->device = alcLoopbackOpenDeviceSOFT(nullptr);
        // A list of name and value pairs, ended by 0. It asks for the mono float format that
        // renderLoopback() reads.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_MONO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     loopbackRate_,
                                     0};
        if (!output->device)
            problem = "no loopback output";
        else if (!alcIsRenderFormatSupportedSOFT(output->device, loopbackRate_, ALC_MONO_SOFT, ALC_FLOAT_SOFT))
            problem = fmt::format("the loopback output cannot mix at {} Hz", loopbackRate_);
        else
            output->context = alcCreateContext(output->device, attributes);
    } else {
        output->device = alcOpenDevice(deviceName_.empty() ? nullptr : deviceName_.c_str());
        if (!output->device)
            problem = deviceName_.empty() ? "no output device" : fmt::format("no output device '{}'", deviceName_);
        else
            output->context = alcCreateContext(output->device, nullptr);
    }
    // From here on a step runs only while no earlier one has failed, so the first problem is the
    // one that gets logged.
    if (problem.empty() && !output->context) problem = "the output refused a mixing context";
    if (problem.empty() && !alcMakeContextCurrent(output->context)) problem = "the mixing context cannot be used";
    if (problem.empty()) {
        alGetError();
        alGenSources(1, &output->musicSource);
        if (alGetError() != AL_NO_ERROR) problem = "no voice for music";
    }
    if (!problem.empty()) {
        if (output->context) {
            // The context is released as the current one before it is destroyed, and the device is
            // closed last because the context belongs to it.
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(output->context);
        }
        if (output->device) alcCloseDevice(output->device);
        logWarning("audio: {}; sound stays off", problem);
        // Keeps later calls from trying to open the device, and logging the warning, again and
        // again.
        silent_ = true;
        return false;
    }
    makeFlat(output->musicSource);
    // The volume may have been set while the output was closed; this is where it takes effect.
    alSourcef(output->musicSource, AL_GAIN, musicVolume_);
    output_ = std::move(output);
    return true;
}

// Called with the lock held. Sources go before buffers, because OpenAL refuses to delete a buffer
// that is still attached to a source; then the context goes, then the device.
void AudioEngine::close() {
    if (!output_) return;
    Output& out = *output_;
    alcMakeContextCurrent(out.context);
    for (auto& voice : out.voices) {
        alSourceStop(voice.source);
        alDeleteSources(1, &voice.source);
    }
    alSourceStop(out.musicSource);
    alDeleteSources(1, &out.musicSource);
    for (auto* cache : {&out.music, &out.effects})
        for (auto& [file, buffer] : *cache) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(out.context);
    alcCloseDevice(out.device);
    output_.reset();
}

// The lock must be held on entry and is held again on return, but it may have been free in
// between. Pointers or references into output_ taken before the call may be dangling afterwards.
unsigned AudioEngine::soundFor(std::unique_lock<std::mutex>& lock, const std::string& file, bool music) {
    // Looks up output_ afresh each time it is called, since the second call may meet a different
    // Output.
    auto cached = [&]() -> ALuint {
        auto& cache = music ? output_->music : output_->effects;
        const auto found = cache.find(file);
        return found == cache.end() ? 0 : found->second;
    };
    if (const ALuint buffer = cached()) return buffer;

    // Decoding takes a while for music; the host must be able to end the engine meanwhile.
    lock.unlock();
    const DecodedSound sound = Mp3Decoder::decode(file);
    lock.lock();

    // The output may have been closed and opened again while the lock was free.
    if (!start()) return 0;
    // Another thread may have decoded the same file meanwhile. Without this second look its buffer
    // would be overwritten in the map and never deleted.
    if (const ALuint buffer = cached()) return buffer;
    std::string error = sound.error;
    // If decoding failed, the decoder's reason stays in error; if uploading fails, upload() puts
    // its own there.
    const ALuint buffer = sound.ok() ? upload(sound, error) : 0;
    if (!buffer) {
        logWarning("audio: cannot play '{}': {}", file, error);
        return 0;
    }
    (music ? output_->music : output_->effects)[file] = buffer;
    return buffer;
}

void AudioEngine::preloadMusic(const std::string& path) {
    if (path.empty()) return;
    // Resolved before locking, because resolve() takes the same mutex.
    const std::string file = resolve(path);
    std::unique_lock lock(mutex_);
    if (start()) soundFor(lock, file, true);
}

void AudioEngine::playMusic(const std::string& path, bool loop) {
    if (path.empty()) return;
    const std::string file = resolve(path);
    std::unique_lock lock(mutex_);
    if (!start()) return;
    // Silences the old piece before a possibly long decode, so it does not come back if the new
    // one cannot be played.
    alSourceStop(output_->musicSource);
    const ALuint buffer = soundFor(lock, file, true);
    if (!buffer) return;
    // Taken only now, since soundFor() may have replaced the output.
    Output& out = *output_;
    // Another thread may have started music while the lock was free, and a source accepts a new
    // buffer only when it is not playing or paused.
    alSourceStop(out.musicSource);
    alSourcei(out.musicSource, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(out.musicSource, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(out.musicSource, AL_GAIN, musicVolume_);
    alSourcePlay(out.musicSource);
    out.musicFile = file;
    // Only the playing piece stays decoded; a piece preloaded for later goes once another one plays.
    std::erase_if(out.music, [&](const auto& entry) {
        // The source already holds the buffer of this file, so the others are unattached and can
        // be deleted.
        if (entry.first == file) return false;
        alDeleteBuffers(1, &entry.second);
        return true;
    });
}

void AudioEngine::stopMusic(bool release) {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    Output& out = *output_;
    alSourceStop(out.musicSource);
    // Without release, the buffer stays attached and musicFile stays set, so rewindMusic() can
    // start the piece again.
    if (!release || out.musicFile.empty()) return;
    // Detached first, because a buffer in use cannot be deleted.
    alSourcei(out.musicSource, AL_BUFFER, 0);
    if (const auto found = out.music.find(out.musicFile); found != out.music.end()) {
        alDeleteBuffers(1, &found->second);
        out.music.erase(found);
    }
    out.musicFile.clear();
}

void AudioEngine::pauseMusic() {
    std::lock_guard lock(mutex_);
    if (output_ && stateOf(output_->musicSource) == AL_PLAYING) alSourcePause(output_->musicSource);
}

void AudioEngine::resumeMusic() {
    std::lock_guard lock(mutex_);
    // The state test matters: alSourcePlay on a playing source would restart it from the
    // beginning, and on a stopped one it would start it.
    if (output_ && stateOf(output_->musicSource) == AL_PAUSED) alSourcePlay(output_->musicSource);
}

void AudioEngine::rewindMusic() {
    std::lock_guard lock(mutex_);
    if (!output_ || output_->musicFile.empty()) return;
    const ALuint source = output_->musicSource;
    if (stateOf(source) == AL_PAUSED) {
        // Stays paused, at the beginning.
        alSourcei(source, AL_SAMPLE_OFFSET, 0);
        return;
    }
    // Also starts a piece that has finished or was stopped without release.
    alSourceRewind(source);
    alSourcePlay(source);
}

bool AudioEngine::isMusicPlaying() {
    std::lock_guard lock(mutex_);
    return output_ && stateOf(output_->musicSource) == AL_PLAYING;
}

void AudioEngine::setMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Stored even while the output is closed; start() applies it to the music source.
    musicVolume_ = clampVolume(volume);
    if (output_) alSourcef(output_->musicSource, AL_GAIN, musicVolume_);
}

float AudioEngine::musicVolume() const {
    std::lock_guard lock(mutex_);
    return musicVolume_;
}

void AudioEngine::preloadEffect(const std::string& path) {
    if (path.empty()) return;
    const std::string file = resolve(path);
    std::unique_lock lock(mutex_);
    if (start()) soundFor(lock, file, false);
}

void AudioEngine::unloadEffect(const std::string& path) {
    if (path.empty()) return;
    const std::string file = resolve(path);
    std::lock_guard lock(mutex_);
    if (!output_) return;
    const auto found = output_->effects.find(file);
    if (found == output_->effects.end()) return;
    // The mixer keeps a buffer that a voice still holds.
    output_->stopVoicesOf(found->second);
    // The voices were detached just before, so the delete succeeds; only then is the entry dropped
    // from the map.
    alDeleteBuffers(1, &found->second);
    output_->effects.erase(found);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    if (path.empty()) return 0;
    const std::string file = resolve(path);
    std::unique_lock lock(mutex_);
    if (!start()) return 0;
    const ALuint buffer = soundFor(lock, file, false);
    if (!buffer) return 0;
    // Asked for after soundFor(), because a voice picked earlier could be taken or closed while
    // the lock was free.
    Voice* voice = output_->freeVoice();
    if (!voice) {
        logWarning("audio: cannot play '{}': all {} voices hold looping or paused effects", file, kMaxVoices);
        return 0;
    }
    // Skips 0 when the counter wraps, as 0 means that nothing plays.
    if (++lastEffectId_ == 0) ++lastEffectId_;
    // Overwriting the id cuts off whoever started the voice's former effect: their id no longer
    // finds a voice.
    voice->buffer = buffer;
    voice->id = lastEffectId_;
    voice->loop = loop;
    voice->order = ++output_->starts;
    // Works because freeVoice() returns a voice that is stopped or has not played yet.
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice->source, AL_GAIN, effectsVolume_);
    alSourcePlay(voice->source);
    return voice->id;
}

void AudioEngine::pauseEffect(unsigned id) {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    if (Voice* voice = output_->voiceFor(id); voice && stateOf(voice->source) == AL_PLAYING)
        alSourcePause(voice->source);
}

void AudioEngine::resumeEffect(unsigned id) {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    if (Voice* voice = output_->voiceFor(id); voice && stateOf(voice->source) == AL_PAUSED) alSourcePlay(voice->source);
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    if (Voice* voice = output_->voiceFor(id)) {
        alSourceStop(voice->source);
        // Frees the id at once; the buffer stays attached until the voice is reused or the effect
        // unloaded.
        voice->id = 0;
    }
}

void AudioEngine::pauseAllEffects() {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    for (auto& voice : output_->voices)
        if (stateOf(voice.source) == AL_PLAYING) alSourcePause(voice.source);
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    // Also resumes effects that were paused singly with pauseEffect(), as no record is kept of who
    // paused them.
    for (auto& voice : output_->voices)
        if (stateOf(voice.source) == AL_PAUSED) alSourcePlay(voice.source);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard lock(mutex_);
    if (!output_) return;
    // Paused effects are stopped too, which makes their voices free again.
    for (auto& voice : output_->voices) {
        alSourceStop(voice.source);
        voice.id = 0;
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard lock(mutex_);
    effectsVolume_ = clampVolume(volume);
    if (!output_) return;
    // Finished voices get the volume as well, which does no harm: playEffect() sets it again.
    for (auto& voice : output_->voices) alSourcef(voice.source, AL_GAIN, effectsVolume_);
}

float AudioEngine::effectsVolume() const {
    std::lock_guard lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::end() {
    std::lock_guard lock(mutex_);
    close();
    // Lets the next use try the device again after an earlier failure.
    silent_ = false;
}

void AudioEngine::useLoopbackDevice(int sampleRate) {
    std::lock_guard lock(mutex_);
    // The open output, if there is one, goes with its sounds; the next use opens the loopback, and
    // a rate it cannot mix shows up only then.
    close();
    silent_ = false;
    loopback_ = true;
    loopbackRate_ = sampleRate;
}

void AudioEngine::useSystemDevice(const std::string& name) {
    std::lock_guard lock(mutex_);
    close();
    silent_ = false;
    loopback_ = false;
    deviceName_ = name;
}

std::vector<float> AudioEngine::renderLoopback(int frames) {
    // A negative count becomes 0 here, as it would otherwise turn into a huge size. The samples
    // start as zeros, which is the silence returned when nothing is rendered.
    std::vector<float> samples(static_cast<std::size_t>(std::max(frames, 0)));
    std::lock_guard lock(mutex_);
    if (output_ && output_->loopback && frames > 0) alcRenderSamplesSOFT(output_->device, samples.data(), frames);
    return samples;
}

int AudioEngine::activeEffects() {
    std::lock_guard lock(mutex_);
    if (!output_) return 0;
    return static_cast<int>(std::count_if(output_->voices.begin(), output_->voices.end(),
                                          [](const Voice& voice) { return !isFree(voice); }));
}

}  // namespace engine
