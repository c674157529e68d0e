#pragma once
// Background music and overlapping sound effects.
//
// The engine opens its output at first use and shuts it down at end(); the next use opens it again. Without an
// output device every call still succeeds and nothing plays. Every call is safe from any thread, so the host may
// end the engine from its own thread while the render thread plays.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    // Turns a relative path into a file path; absolute paths are used as they are.
    using PathResolver = std::function<std::string(const std::string&)>;

    static AudioEngine& shared();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // An empty resolver takes relative paths as they are.
    void setPathResolver(PathResolver resolver);

    // Music: one piece at a time, decoded whole when it is played or preloaded.
    void preloadMusic(const std::string& path);
    void playMusic(const std::string& path, bool loop = false);
    // `release` also frees the decoded piece, so the next play decodes it again.
    void stopMusic(bool release = false);
    void pauseMusic();
    void resumeMusic();
    // Starts the current piece again from its beginning.
    void rewindMusic();
    // False while paused or stopped.
    bool isMusicPlaying();
    void setMusicVolume(float volume);  // 0..1
    float musicVolume() const;

    // Effects: decoded once per path and kept until unloaded or until end().
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // The id of the playing effect, or 0 when nothing plays. Ids are not reused.
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void setEffectsVolume(float volume);  // 0..1, for every effect, playing ones included
    float effectsVolume() const;

    // Stops everything and closes the output; volumes and the choice of output are kept.
    void end();

    // Output choice, applied from the next use. The loopback output mixes only when asked to, into memory, as mono
    // samples at `sampleRate`; it lets tools and tests listen to what the engine plays.
    void useLoopbackDevice(int sampleRate);
    // The named output device, or the system's default for an empty name.
    void useSystemDevice(const std::string& name = {});
    // The next `frames` mono samples of the loopback output; silence when it is not open.
    std::vector<float> renderLoopback(int frames);

    // Effects that hold a voice (playing or paused), for the host's statistics.
    int activeEffects();

private:
    AudioEngine();

    struct Output;

    std::string resolve(const std::string& path) const;
    // Opens the output when it is closed; false while sound is off. Called with the lock held.
    bool start();
    void close();
    // The mixer's buffer for a file, decoding it with the lock released; 0 when the file gives no sound.
    unsigned soundFor(std::unique_lock<std::mutex>& lock, const std::string& file, bool music);

    mutable std::mutex mutex_;
    PathResolver resolver_;
    std::unique_ptr<Output> output_;
    // Opening failed: stay silent without trying again until end().
    bool silent_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    bool loopback_ = false;
    int loopbackRate_ = 44100;
    std::string deviceName_;
    // Kept across end(), so that an id from before a restart never names a later effect.
    unsigned lastEffectId_ = 0;
};

}  // namespace engine
