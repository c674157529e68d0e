/*
 * Plays effects and music through the shared audio engine, subject to two switches loaded from
 * user data when the manager is made. Effects are refused while sound is off, whereas music is
 * started and then paused, so that turning the switch on can resume it. A fade passes through two
 * schedulers: the director's ticks the manager's own, which calls the step that moves the engine's
 * volume until the target is reached.
 */
#include "framework/services/ZUBAudioManager.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "framework/data/ZUBUserData.h"
#include "framework/settings/ZUBSettings.h"
#include "framework/utils/ZUBUtils.h"

namespace {

constexpr const char* kSoundOnKey = "QVLSOUNDON";
constexpr const char* kMusicOnKey = "QVLMUSICON";
constexpr const char* kFadeKey = "fade";
constexpr int kFadeSteps = 100;

engine::AudioEngine& audio() {
    return engine::AudioEngine::shared();
}

std::string clickSound(const char* key, const char* fallback) {
    return ZUBSettings::sharedZUBSettings()->valueForKey(key, fallback);
}

// A sound named by the settings may be downloaded content or bundled; without either its name is tried as is.
std::string located(const std::string& name) {
    return ZUBUtils::getFilePath(name).value_or(name);
}

}  // namespace

ZUBAudioManager* SharedZUBAudioManager() {
    static ZUBAudioManager* instance = [] {
        auto* created = new ZUBAudioManager();
        // Ticked by the director every frame, never paused, so fades run in menus and over pauses alike.
        engine::Director::shared().scheduler().scheduleUpdate(
            created, 0, [scheduler = created->fadeScheduler_.get()](float dt) { scheduler->update(dt); }, false);
        return created;
    }();
    return instance;
}

ZUBAudioManager::ZUBAudioManager() : fadeScheduler_(engine::Scheduler::create()) {
    auto* data = ZUBUserData::sharedZUBUserData();
    soundActive_ = data->getBoolForKey(kSoundOnKey, true);
    musicActive_ = data->getBoolForKey(kMusicOnKey, true);
}

ZUBAudioManager::~ZUBAudioManager() {
    // The director's callback holds a bare pointer to the fade scheduler, so it must be gone
    // before that scheduler is released.
    engine::Director::shared().scheduler().unscheduleUpdate(this);
}

void ZUBAudioManager::preloadEffect(const char* name) {
    if (name && *name) audio().preloadEffect(name);
}

void ZUBAudioManager::unloadEffect(const char* name) {
    if (name && *name) audio().unloadEffect(name);
}

void ZUBAudioManager::preloadSoundEffects() {
    // The two clicks are preloaded by their names as they stand, as the clicks themselves are played by path.
    preloadEffect(clickSound("APP_MENU_BUTTON_CLICK1_SOUND_FILENAME", "click1.mp3").c_str());
    preloadEffect(clickSound("APP_MENU_BUTTON_CLICK2_SOUND_FILENAME", "click2.mp3").c_str());
    preloadEffect("coins.mp3");
    // Unlike the clicks, the back sound has no fallback name, so an app that doesn't set one
    // simply skips it.
    const std::string back = ZUBSettings::sharedZUBSettings()->valueForKey("APP_MENU_BUTTON_BACK_SOUND_FILENAME");
    if (!back.empty()) preloadEffect(located(back).c_str());
}

int ZUBAudioManager::playSoundEffect(const char* name, bool loop) {
    if (!name) return -1;
    // The order of the tests shows in the result: null gives -1 whatever the switch says, while an
    // empty name gives 0 with sound off and -1 with it on.
    if (!soundActive_) return 0;
    if (!*name) return -1;
    return static_cast<int>(audio().playEffect(name, loop));
}

void ZUBAudioManager::playSoundEffectClick1() {
    playSoundEffect(located(clickSound("APP_MENU_BUTTON_CLICK1_SOUND_FILENAME", "click1.mp3")).c_str());
}

void ZUBAudioManager::playSoundEffectClick2() {
    playSoundEffect(located(clickSound("APP_MENU_BUTTON_CLICK2_SOUND_FILENAME", "click2.mp3")).c_str());
}

void ZUBAudioManager::playSoundEffectClick3() {
    playSoundEffectClick2();
}

void ZUBAudioManager::playSoundEffectCoins() {
    playSoundEffect("coins.mp3");
}

void ZUBAudioManager::stopSoundEffect(int id) {
    // Drops the 0 and -1 that playSoundEffect() returns when nothing played, so callers can pass
    // its result on unchecked.
    if (id > 0) audio().stopEffect(static_cast<unsigned>(id));
}

void ZUBAudioManager::stopAllEffects() {
    audio().stopAllEffects();
}

bool ZUBAudioManager::isPlaying(int) const {
    return false;
}

void ZUBAudioManager::resumeAllEffects() {
    if (soundActive_) audio().resumeAllEffects();
}

void ZUBAudioManager::setSoundEffectVolume(float volume) {
    audio().setEffectsVolume(volume);
}

void ZUBAudioManager::playBackgroundMusic(const char* name, bool loop) {
    // A fade still running would go on changing the volume under the new track. It is stopped even
    // when the name turns out to be empty; the volume stays where the fade left it.
    stopFade();
    if (!name || !*name) return;
    audio().playMusic(name, loop);
    // The track is loaded and paused rather than skipped, so setMusicActive(true) has something to
    // resume.
    if (!musicActive_) audio().pauseMusic();
}

void ZUBAudioManager::stopBackgroundMusic(bool release) {
    audio().stopMusic(release);
}

void ZUBAudioManager::pauseBackgroundMusic() {
    audio().pauseMusic();
}

void ZUBAudioManager::resumeBackgroundMusic() {
    if (musicActive_) audio().resumeMusic();
}

void ZUBAudioManager::setBackgroundMusicVolume(float volume) {
    // With music off the value is dropped, not kept for later.
    if (musicActive_) audio().setMusicVolume(volume);
}

void ZUBAudioManager::setSoundActive(bool active) {
    soundActive_ = active;
    ZUBUserData::sharedZUBUserData()->setBoolForKey(kSoundOnKey, active);
    // Effects are stopped for good, while setMusicActive() only pauses, so music can pick up again
    // and effects can't.
    if (!active) stopAllEffects();
}

void ZUBAudioManager::setMusicActive(bool active) {
    musicActive_ = active;
    ZUBUserData::sharedZUBUserData()->setBoolForKey(kMusicOnKey, active);
    if (active)
        audio().resumeMusic();
    else
        audio().pauseMusic();
}

void ZUBAudioManager::FadeBackgroundMusicVolumeTo(float duration, float target) {
    // Set before the early return below: if a fade is running and the volume already equals the
    // new target, its next step finds no distance left, and ends there.
    fadeTarget_ = target;
    const float volume = audio().musicVolume();
    if (volume == target) return;
    // From 1.0 to 0.2 over 2 seconds, the step is 0.8 / 100 = 0.008, made negative below, and is
    // due every 0.02 seconds.
    fadeStep_ = std::fabs(target - volume) / kFadeSteps;
    if (target < volume) fadeStep_ = -fadeStep_;
    stopFade();
    fadeScheduler_->schedule(
        this, kFadeKey, [this](float) { fadeStep(); }, duration / kFadeSteps, engine::Scheduler::kRepeatForever, 0,
        false);
}

void ZUBAudioManager::fadeStep() {
    const float volume = audio().musicVolume();
    // The end is judged by distance, not by counting steps, so rounding can't carry the volume
    // past the target. With target 0.2 and step -0.008, a volume of 0.206 is within one step and
    // is set to exactly 0.2.
    if (std::fabs(volume - fadeTarget_) <= std::fabs(fadeStep_)) {
        audio().setMusicVolume(fadeTarget_);
        stopFade();
        return;
    }
    audio().setMusicVolume(volume + fadeStep_);
}

void ZUBAudioManager::stopFade() {
    fadeScheduler_->unschedule(this, kFadeKey);
}
