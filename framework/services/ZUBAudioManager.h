#pragma once
// The one door to the audio engine: effects and music, the player's two switches kept in user data, and music
// fades on a scheduler of the manager's own, which the director's scheduler ticks every frame.
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Scheduler;
}

class ZUBAudioManager : public engine::Object {
public:
    // Made on first use, reading the switches from user data, and kept for the run.
    friend ZUBAudioManager* SharedZUBAudioManager();
    ~ZUBAudioManager() override;

    // Null and empty names are ignored.
    void preloadEffect(const char* name);
    void unloadEffect(const char* name);
    // The click, back and coins sounds that every screen uses.
    void preloadSoundEffects();

    // -1 for a null or empty name, 0 with sound off (nothing plays), else the engine's effect id.
    int playSoundEffect(const char* name, bool loop = false);
    void playSoundEffectClick1();
    void playSoundEffectClick2();
    void playSoundEffectClick3();
    void playSoundEffectCoins();
    void stopSoundEffect(int id);
    void stopAllEffects();
    // Always false: screens use it only to decide whether to start a sound again, and they always may.
    bool isPlaying(int id) const;
    void resumeAllEffects();
    void setSoundEffectVolume(float volume);

    void playBackgroundMusic(const char* name, bool loop);
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);

    bool isSoundActive() const { return soundActive_; }
    bool isMusicActive() const { return musicActive_; }
    // Both store the switch in user data without flushing: the screens flush after a toggle.
    void setSoundActive(bool active);
    void setMusicActive(bool active);

    // Moves the music volume to `target` in 100 even steps over `duration` seconds, whatever the music switch says.
    void FadeBackgroundMusicVolumeTo(float duration, float target);

private:
    ZUBAudioManager();
    void fadeStep();
    void stopFade();

    bool soundActive_ = true;
    bool musicActive_ = true;
    engine::Ref<engine::Scheduler> fadeScheduler_;
    float fadeTarget_ = 0;
    float fadeStep_ = 0;
};

ZUBAudioManager* SharedZUBAudioManager();
