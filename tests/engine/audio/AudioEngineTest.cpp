#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SoundMeasure.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using testing_support::amplitudeAt;
using testing_support::rms;
constexpr int kRate = testing_support::kLoopbackRate;

constexpr double kSilence = 1e-3;

// Listens to the engine through its loopback output; sounds are made here with SoX.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/audio-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The tests listen only through the loopback output. Keeping the mixer away from the sound server's client
        // spares them its thread, which starts in a way that the thread checker cannot follow.
        setenv("ALSOFT_DRIVERS", "null", 0);
        audio().useLoopbackDevice(kRate);
    }
    void TearDown() override {
        audio().end();
        fs::remove_all(folder_);
    }

    static AudioEngine& audio() { return AudioEngine::shared(); }

    // `synth` is SoX's synth arguments, e.g. "0.3 sine 440"; ":" chains further pieces.
    std::string sound(const std::string& name, const std::string& synth, int channels = 1) {
        std::string path = (folder_ / name).string();
        const std::string command =
            "sox -n -r 22050 -c " + std::to_string(channels) + " '" + path + "' synth " + synth + " vol 0.3";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    std::string tone(double frequency, double seconds = 0.3) {
        return sound(fmt::format("tone{}-{}.mp3", frequency, seconds), fmt::format("{} sine {}", seconds, frequency));
    }

    static std::vector<float> listen(double seconds) { return audio().renderLoopback(int(seconds * kRate)); }
    // A sound that has just started: its first 50 ms are the encoder's and decoder's silent priming.
    static std::vector<float> listenPastStart(double seconds) {
        listen(0.06);
        return listen(seconds);
    }

    fs::path folder_;
};

TEST_F(AudioEngineTest, AnEffectIsHeardUntilStoppedOrOver) {
    const std::string beep = tone(440);
    const unsigned id = audio().playEffect(beep);
    ASSERT_NE(id, 0u);
    const auto heard = listen(0.1);
    EXPECT_GT(rms(heard), 0.1);
    EXPECT_GT(amplitudeAt(heard, 440), 10 * amplitudeAt(heard, 660));
    audio().stopEffect(id);
    listen(0.01);  // the mixer may fade out over a few samples
    EXPECT_LT(rms(listen(0.1)), kSilence);

    // A one-shot effect ends by itself and gives its voice back.
    ASSERT_NE(audio().playEffect(beep), 0u);
    EXPECT_EQ(audio().activeEffects(), 1);
    listen(0.5);
    EXPECT_LT(rms(listen(0.1)), kSilence);
    EXPECT_EQ(audio().activeEffects(), 0);
}

TEST_F(AudioEngineTest, EffectsOverlapAndShareOneVolume) {
    const std::string low = tone(440), high = tone(660);
    audio().playEffect(low);
    const double alone = rms(listenPastStart(0.1));
    audio().stopAllEffects();

    audio().playEffect(low);
    audio().playEffect(high);
    const auto both = listenPastStart(0.1);
    EXPECT_GT(rms(both), 1.3 * alone);
    EXPECT_GT(amplitudeAt(both, 440), 0.1);
    EXPECT_GT(amplitudeAt(both, 660), 0.1);
    audio().stopAllEffects();

    // The volume reaches playing effects as well as later ones, and stays within 0..1.
    struct Case {
        float set, expected;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.25f, 0.25f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.set);
        audio().setEffectsVolume(1);
        const unsigned playing = audio().playEffect(low, true);
        listenPastStart(0.0);
        audio().setEffectsVolume(c.set);
        EXPECT_EQ(audio().effectsVolume(), c.expected);
        listen(0.02);
        EXPECT_NEAR(rms(listen(0.05)), c.expected * alone, 0.05 * alone);
        audio().stopEffect(playing);
        audio().playEffect(low);
        EXPECT_NEAR(rms(listenPastStart(0.05)), c.expected * alone, 0.05 * alone);
        audio().stopAllEffects();
    }
}

TEST_F(AudioEngineTest, EffectsPauseResumeAndLoopByIdAndAll) {
    const std::string low = tone(440, 0.2), high = tone(660, 0.2);
    const unsigned looping = audio().playEffect(low, true);
    listen(0.5);  // longer than the sound
    EXPECT_GT(amplitudeAt(listen(0.1), 440), 0.05);

    audio().pauseEffect(looping);
    listen(0.01);
    EXPECT_LT(rms(listen(0.1)), kSilence);
    EXPECT_EQ(audio().activeEffects(), 1);  // a paused effect keeps its voice
    audio().resumeEffect(looping);
    EXPECT_GT(amplitudeAt(listen(0.1), 440), 0.05);

    const unsigned other = audio().playEffect(high, true);
    audio().pauseAllEffects();
    listen(0.01);
    EXPECT_LT(rms(listen(0.1)), kSilence);
    audio().resumeAllEffects();
    const auto resumed = listen(0.1);
    EXPECT_GT(amplitudeAt(resumed, 440), 0.05);
    EXPECT_GT(amplitudeAt(resumed, 660), 0.05);

    // Only the named effect stops; an unknown id and 0 change nothing.
    audio().stopEffect(looping);
    audio().stopEffect(0);
    audio().stopEffect(other + 100);
    listen(0.01);
    const auto rest = listen(0.1);
    EXPECT_LT(amplitudeAt(rest, 440), 0.01);
    EXPECT_GT(amplitudeAt(rest, 660), 0.05);
    audio().stopAllEffects();
    listen(0.01);
    EXPECT_LT(rms(listen(0.1)), kSilence);
}

TEST_F(AudioEngineTest, IdsStayUniqueWhileVoicesAreReused) {
    const std::string beep = tone(440, 0.05);
    std::set<unsigned> ids;
    // Bursts of more effects than voices: the oldest one-shot gives way, and its old id names nothing any more.
    for (int i = 0; i < 100; ++i) {
        const unsigned id = audio().playEffect(beep);
        ASSERT_NE(id, 0u);
        ids.insert(id);
        if (i % 30 == 29) {
            EXPECT_EQ(audio().activeEffects(), 24);
            audio().stopEffect(id - 29);
            EXPECT_EQ(audio().activeEffects(), 24);
            listen(0.2);
        }
    }
    audio().end();
    ids.insert(audio().playEffect(beep));
    EXPECT_EQ(ids.size(), 101u);
    listen(0.2);

    // When every voice holds a loop, the oldest loop is not cut off: the new effect is refused.
    testing_support::LogCapture log;
    const unsigned first = audio().playEffect(beep, true);
    while (audio().activeEffects() < 24) ASSERT_NE(audio().playEffect(beep, true), 0u);
    EXPECT_EQ(audio().playEffect(beep), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
    audio().stopEffect(first);
    EXPECT_NE(audio().playEffect(beep), 0u);
}

TEST_F(AudioEngineTest, MusicLoopsPausesResumesWhereItWasAndRewinds) {
    // Stereo: 440 Hz for 0.3 s, then 880 Hz for 0.3 s.
    const std::string piece = sound("piece.mp3", "0.3 sine 440 : synth 0.3 sine 880", 2);
    audio().playMusic(piece, false);
    EXPECT_TRUE(audio().isMusicPlaying());
    const auto start = listen(0.2);
    EXPECT_GT(amplitudeAt(start, 440), 5 * amplitudeAt(start, 880));

    audio().pauseMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    listen(0.01);
    EXPECT_LT(rms(listen(0.5)), kSilence);
    audio().resumeMusic();
    EXPECT_TRUE(audio().isMusicPlaying());
    listen(0.15);
    const auto later = listen(0.1);  // 0.35 s to 0.45 s into the piece
    EXPECT_GT(amplitudeAt(later, 880), 5 * amplitudeAt(later, 440));

    audio().rewindMusic();
    const auto again = listen(0.1);
    EXPECT_GT(amplitudeAt(again, 440), 5 * amplitudeAt(again, 880));

    listen(1.0);  // past its end: a piece played once is over
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_LT(rms(listen(0.1)), kSilence);

    audio().playMusic(piece, true);
    audio().setMusicVolume(0.5f);
    listen(1.5);  // more than twice its length
    EXPECT_TRUE(audio().isMusicPlaying());
    const double half = rms(listen(0.6));
    audio().setMusicVolume(1);
    listen(0.02);
    EXPECT_NEAR(half, 0.5 * rms(listen(0.6)), 0.05 * half);

    audio().stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    listen(0.01);
    EXPECT_LT(rms(listen(0.1)), kSilence);
}

TEST_F(AudioEngineTest, TheEngineStartsAgainAfterEnd) {
    const std::string beep = tone(440, 1.0);
    audio().setEffectsVolume(0.5f);
    audio().preloadEffect(beep);
    const unsigned before = audio().playEffect(beep, true);
    audio().playMusic(beep, true);
    listen(0.1);

    audio().end();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(audio().activeEffects(), 0);
    EXPECT_LT(rms(listen(0.1)), kSilence);
    audio().stopEffect(before);  // harmless on a closed engine

    const unsigned after = audio().playEffect(beep);
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_EQ(audio().effectsVolume(), 0.5f);  // volumes outlive a restart
    EXPECT_GT(rms(listen(0.1)), 0.05);
    audio().playMusic(beep);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioEngineTest, RelativePathsGoThroughTheResolverAndEffectsStayCached) {
    const std::string beep = tone(440);
    const std::string copy = (folder_ / "sounds" / "click.mp3").string();
    fs::create_directories(folder_ / "sounds");
    fs::copy_file(beep, copy);
    audio().setPathResolver([this](const std::string& path) { return (folder_ / "sounds" / path).string(); });

    audio().preloadEffect("click.mp3");
    fs::remove(copy);
    // Decoded at preload, so the file is no longer needed; an absolute path bypasses the resolver.
    EXPECT_NE(audio().playEffect("click.mp3"), 0u);
    EXPECT_NE(audio().playEffect(beep), 0u);

    testing_support::LogCapture log;
    audio().unloadEffect("click.mp3");
    EXPECT_EQ(audio().playEffect("click.mp3"), 0u);
    EXPECT_EQ(log.count("click.mp3"), 1);
}

TEST_F(AudioEngineTest, BadFilesGiveNothingAndOneLogLine) {
    const fs::path broken = folder_ / "broken.mp3", empty = folder_ / "empty.mp3", huge = folder_ / "huge.mp3",
                   halfway = folder_ / "halfway.mp3";
    std::ofstream(broken) << "this is not a sound at all, only some words in a text file\n";
    std::ofstream(empty).close();
    std::ofstream(huge).close();
    fs::resize_file(huge, std::uintmax_t{2} << 30);  // sparse: nothing is written
    fs::create_directory(folder_ / "folder.mp3");
    // Random bytes after a real sound's first frames.
    fs::copy_file(tone(440, 2.0), halfway);
    fs::resize_file(halfway, fs::file_size(halfway) / 3);
    {
        std::ofstream tail(halfway, std::ios::app | std::ios::binary);
        for (int i = 0; i < 20000; ++i) tail.put(char((i * 7919) ^ (i >> 3)));
    }

    for (const fs::path& file : {broken, empty, huge, folder_ / "folder.mp3", folder_ / "missing.mp3"}) {
        SCOPED_TRACE(file.string());
        testing_support::LogCapture log;
        EXPECT_EQ(audio().playEffect(file.string()), 0u);
        audio().playMusic(file.string(), true);
        EXPECT_FALSE(audio().isMusicPlaying());
        EXPECT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.count(file.filename().string()), 2);
    }

    // A damaged end either plays what could be decoded or is refused with one line; it never crashes.
    testing_support::LogCapture log;
    const unsigned id = audio().playEffect(halfway.string());
    EXPECT_EQ(log.lines().size(), id == 0 ? 1u : 0u);
    EXPECT_NE(audio().playEffect(tone(660)), 0u);
}

TEST_F(AudioEngineTest, WithoutADeviceEverythingIsSilentAfterOneLogLine) {
    const std::string beep = tone(440);
    testing_support::LogCapture log;
    audio().useSystemDevice("no such output device");
    EXPECT_EQ(audio().playEffect(beep), 0u);
    audio().preloadEffect(beep);
    audio().playMusic(beep, true);
    EXPECT_FALSE(audio().isMusicPlaying());
    audio().setMusicVolume(0.3f);
    EXPECT_EQ(audio().musicVolume(), 0.3f);
    audio().pauseAllEffects();
    EXPECT_EQ(audio().playEffect(beep), 0u);
    EXPECT_EQ(log.lines().size(), 1u);

    audio().useLoopbackDevice(kRate);
    EXPECT_NE(audio().playEffect(beep), 0u);
    EXPECT_GT(rms(listen(0.1)), 0.05);
}

TEST_F(AudioEngineTest, EndFromAnotherThreadWhileEffectsPlay) {
    const std::string low = tone(440, 0.1), high = tone(660, 0.1);
    std::atomic<bool> done = false;
    std::thread host([&] {
        while (!done) {
            audio().end();
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < 300; ++frame) {
        const unsigned id = audio().playEffect(frame % 2 ? low : high, frame % 5 == 0);
        if (frame % 7 == 0) audio().playMusic(low, true);
        if (frame % 3 == 0) audio().pauseEffect(id);
        if (frame % 4 == 0) audio().resumeAllEffects();
        if (frame % 11 == 0) audio().unloadEffect(low);
        audio().setEffectsVolume(float(frame % 10) / 10);
        listen(1.0 / 60);
    }
    done = true;
    host.join();
    audio().setEffectsVolume(1);
    EXPECT_NE(audio().playEffect(low), 0u);
    EXPECT_GT(rms(listenPastStart(0.03)), 0.05);
}

}  // namespace
