#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/services/ZUBAudioManager.h"
#include "framework/settings/ZUBSettings.h"
#include "tests/framework/AppFolders.h"
#include "tests/support/SoundMeasure.h"

namespace {

using testing_support::amplitudeAt;
using testing_support::rms;
constexpr int kRate = testing_support::kLoopbackRate;
constexpr double kSilence = 1e-3;

// Listens through the audio engine's loopback output to what the manager plays. Sounds are bundled resources made
// here with SoX; user data is fresh for each test, so the manager reads the switches that the test leaves there.
class AudioManagerTest : public ::testing::Test {
protected:
    AudioManagerTest() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        audio().useLoopbackDevice(kRate);
        audio().setPathResolver(
            [](const std::string& name) { return engine::FileUtils::shared().fullPathForFilename(name); });
    }
    ~AudioManagerTest() override { audio().end(); }

    static engine::AudioEngine& audio() { return engine::AudioEngine::shared(); }

    // A tone among the bundled resources; answers its full path.
    std::string tone(const std::string& name, double frequency, double seconds = 0.4) const {
        const std::string path = (folders.resources() / name).string();
        const std::string command =
            fmt::format("sox -n -r 22050 -c 1 '{}' synth {} sine {} vol 0.3", path, seconds, frequency);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }
    // Past the coder's silent start.
    static std::vector<float> listen(double seconds) {
        audio().renderLoopback(int(0.06 * kRate));
        return audio().renderLoopback(int(seconds * kRate));
    }
    static bool heard() { return rms(listen(0.1)) > 0.05; }
    static void tick(int times) {
        for (int i = 0; i < times; ++i) engine::Director::shared().scheduler().update(0.02f);
    }

    testing_support::AppFolders folders;
};

TEST_F(AudioManagerTest, TheSoundSwitchIsReadStoredAndSilencesEffects) {
    ZUBUserData::sharedZUBUserData()->setBoolForKey("QVLSOUNDON", false);
    const std::string beep = tone("beep.mp3", 440);
    auto* manager = SharedZUBAudioManager();
    ASSERT_FALSE(manager->isSoundActive());
    EXPECT_TRUE(manager->isMusicActive());
    EXPECT_EQ(manager->playSoundEffect(beep.c_str()), 0);
    EXPECT_EQ(manager->playSoundEffect(""), 0);
    EXPECT_EQ(manager->playSoundEffect(nullptr), -1);
    EXPECT_FALSE(heard());

    manager->setSoundActive(true);
    EXPECT_TRUE(ZUBUserData::sharedZUBUserData()->getBoolForKey("QVLSOUNDON", false));
    EXPECT_EQ(manager->playSoundEffect(""), -1);
    const int looping = manager->playSoundEffect(beep.c_str(), true);
    EXPECT_GT(looping, 0);
    EXPECT_TRUE(heard());
    EXPECT_FALSE(manager->isPlaying(looping));

    // Switching off stops what plays, and resuming effects waits for the switch.
    manager->setSoundActive(false);
    EXPECT_FALSE(ZUBUserData::sharedZUBUserData()->getBoolForKey("QVLSOUNDON", true));
    EXPECT_FALSE(heard());
    manager->setSoundActive(true);
    const int again = manager->playSoundEffect(beep.c_str(), true);
    audio().pauseAllEffects();
    manager->setSoundActive(false);
    manager->resumeAllEffects();
    EXPECT_FALSE(heard());
    EXPECT_GT(again, looping);
}

TEST_F(AudioManagerTest, TheMusicSwitchHoldsMusicPausedAndKeepsItsVolume) {
    ZUBUserData::sharedZUBUserData()->setBoolForKey("QVLMUSICON", false);
    const std::string song = tone("song.mp3", 330, 1.0);
    auto* manager = SharedZUBAudioManager();
    ASSERT_FALSE(manager->isMusicActive());
    manager->playBackgroundMusic(song.c_str(), true);
    EXPECT_FALSE(heard());
    manager->setBackgroundMusicVolume(0.3f);
    EXPECT_EQ(audio().musicVolume(), 1.0f);
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(heard());

    manager->setMusicActive(true);
    EXPECT_TRUE(ZUBUserData::sharedZUBUserData()->getBoolForKey("QVLMUSICON", false));
    EXPECT_TRUE(heard());
    manager->setBackgroundMusicVolume(0.3f);
    EXPECT_EQ(audio().musicVolume(), 0.3f);

    manager->setMusicActive(false);
    EXPECT_FALSE(ZUBUserData::sharedZUBUserData()->getBoolForKey("QVLMUSICON", true));
    EXPECT_FALSE(heard());
}

TEST_F(AudioManagerTest, AFadeMovesInAHundredStepsEndsOnItsTargetAndGivesWayToNewMusic) {
    auto* manager = SharedZUBAudioManager();
    audio().setMusicVolume(0.2f);
    manager->FadeBackgroundMusicVolumeTo(2, 1.0f);
    tick(1);
    EXPECT_NEAR(audio().musicVolume(), 0.208f, 1e-5);
    tick(49);
    EXPECT_NEAR(audio().musicVolume(), 0.6f, 0.01f);
    tick(52);
    EXPECT_EQ(audio().musicVolume(), 1.0f);
    // Over: it no longer holds the volume.
    audio().setMusicVolume(0.5f);
    tick(5);
    EXPECT_EQ(audio().musicVolume(), 0.5f);

    // Downwards, whatever the music switch says, and stopped by the next piece of music.
    manager->setMusicActive(false);
    manager->FadeBackgroundMusicVolumeTo(1, 0.0f);
    tick(10);
    EXPECT_NEAR(audio().musicVolume(), 0.45f, 0.01f);
    manager->playBackgroundMusic(tone("next.mp3", 330).c_str(), false);
    const float stopped = audio().musicVolume();
    tick(10);
    EXPECT_EQ(audio().musicVolume(), stopped);

    // A fade to the volume it has already schedules nothing.
    manager->FadeBackgroundMusicVolumeTo(1, stopped);
    audio().setMusicVolume(0.9f);
    tick(10);
    EXPECT_EQ(audio().musicVolume(), 0.9f);
}

TEST_F(AudioManagerTest, ClicksAreTheSettingsSoundsFoundAmongTheFiles) {
    tone("tick.mp3", 440);
    tone("tock.mp3", 660);
    ZUBSettings::sharedZUBSettings()->setTable(
        {{"APP_MENU_BUTTON_CLICK1_SOUND_FILENAME", "tick.mp3"}, {"APP_MENU_BUTTON_CLICK2_SOUND_FILENAME", "tock.mp3"}});
    auto* manager = SharedZUBAudioManager();
    manager->preloadSoundEffects();
    struct Case {
        void (ZUBAudioManager::*play)();
        double frequency, other;
    };
    for (const Case c : {Case{&ZUBAudioManager::playSoundEffectClick1, 440, 660},
                         Case{&ZUBAudioManager::playSoundEffectClick2, 660, 440},
                         Case{&ZUBAudioManager::playSoundEffectClick3, 660, 440}}) {
        SCOPED_TRACE(c.frequency);
        (manager->*c.play)();
        const auto samples = listen(0.1);
        EXPECT_GT(amplitudeAt(samples, c.frequency), 0.1);
        EXPECT_LT(amplitudeAt(samples, c.other), 0.02);
        manager->stopAllEffects();
    }
}

}  // namespace
