#pragma once
// The screen that the copter, bridges and milk-factory games share: the arcade title with its score boxes, a
// background drawn at random at every play, the failure effects (a shake and a coloured splash), the check that
// calls the game's checkGame() thirty times a second, and the game services. A game derives from it and fills in
// the hooks; every game key is read under the prefix "APP_TYPE_CAPITAL" and an underscore ("QVN_" by default).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "games/arcade/basic/SlidingHint.h"
#include "games/arcade/common/ArcadeScreen.h"

namespace engine {
class Scene;
}

class LayerGameBasicClass : public ArcadeScreen {
public:
    static constexpr int kCheckGameTag = 9121;
    static constexpr int kTapWindowTag = 41;
    static constexpr float kCheckInterval = 1.0f / 30;

    // The bare screen, with no game in it.
    static engine::Scene* scene();
    static LayerGameBasicClass* create();
    LayerGameBasicClass();
    ~LayerGameBasicClass() override;

    bool init() override;
    std::string screenName() const override { return "LayerGameBasicClass"; }
    void onEnterTransitionDidFinish() override;

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override { touchesEnded(touches); }

    // The game's hooks.
    virtual void startLevel() {}
    virtual void loadBackground();
    virtual void playButton(engine::MenuItem* sender);
    virtual void updateScoreLabel();
    virtual void loadInfo();
    virtual void checkGame() {}
    virtual void resetGameObjects() {}
    virtual void startGame() {}
    virtual void changeBackground();
    // The "get ready" hint: it slides in with its sound and, sent away (by a tap, or by itself when its timing
    // says so), slides out with its own sound and starts the round with playGame().
    virtual void showHint();
    virtual void hideHintAndStartPlay();
    virtual void playGame() {}

    // Runs checkGame() every `interval` seconds, in place of an earlier check.
    void setCheckGameTimer(float interval);
    // The common start of every failure: touches and music off, the continue's price, the score reported.
    void gameFailed() override;
    void shakeScreen();
    void showSplashScreen();
    void increaseScore();
    // Called from the touches while a game runs (0 began, 1 moved, 2 ended, 3 recomputed).
    virtual void handleGamePlayTouches(const std::vector<engine::Touch*>& touches, int phase);
    void initGameData();
    void continueGamePlay();
    bool isLearnModeOn() const;
    void setLearnMode(bool on);

    // Sounds, each by its game key; an empty key plays nothing.
    void preloadSounds();
    void playsoundeffectScoreCollect() { playGameSound("BUTTON_GAME_SCORE_COLLECT_SOUND_FILENAME"); }
    void playSoundEffectGameFailureCrash() { playGameSound("BUTTON_GAME_FAILURE_CRUSH_SOUND_FILENAME"); }
    void playSoundEffectGameFailureCollision() { playGameSound("BUTTON_GAME_FAILURE_COLLISION_SOUND_FILENAME"); }
    void playSoundEffectGameFailureFallDown() { playGameSound("BUTTON_GAME_FAILURE_FALL_DOWN_SOUND_FILENAME"); }
    void playSoundEffectGameTap() { playGameSound("BUTTON_GAME_TAP_SOUND_FILENAME"); }
    void playSoundEffectButtonPlay() { playGameSound("BUTTON_PLAY_SOUND_FILENAME"); }
    void playSoundEffectGameHintIn() { playGameSound("HINT_IN_SOUND_FILENAME"); }
    void playSoundEffectGameHintOut() { playGameSound("HINT_OUT_SOUND_FILENAME"); }
    // The game-over and resume sounds are the arcade title's: playSoundEffectGameOver(), playSoundEffectResumeGame().
    void playGameSound(const char* name, const char* fallback = "");
    // Nothing to redraw: the games' reward label is the coin counter's own.
    void updatePopupRewardLabel() {}

    // For the games and tests.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* failureSplash() const { return splash_; }
    float backgroundScale() const { return backgroundScale_; }
    int backgroundCount() const { return backgroundCount_; }
    int level() const { return level_; }
    float speed() const { return speed_; }
    float baseSpeed() const { return baseSpeed_; }
    int tapCount() const { return tapCount_; }
    const SlidingHint& hint() const { return hint_; }
    bool gameServicesEnabled() const { return gameServicesEnabled_; }
    // A picture named by a game key, found among the configuration's files; empty when the key is empty.
    std::string gamePicture(const char* name, const char* fallback = "") const;
    // Any file named by a setting as it stands.
    static std::string filePath(const std::string& name);
    // A name pattern with its first "%d" replaced by the number; nothing else in it is expanded.
    static std::string numbered(const std::string& pattern, int n);
    // How many game keys `before` N `after` are set for N = 1, 2, ... up to the first empty one.
    int countGameKeys(const std::string& before, const std::string& after, int most = 100) const;
    // A whole number from 1 to `count` (0 when count is 0), from the engine's random numbers.
    static int randomNumber(int count);

protected:
    // The play, coin-collect and touch sounds of the arcade titles, then `more`, each a game key and its default
    // file, preloaded. Each game offers it as its own preloadSounds(), which no flow calls.
    void preloadTitleSounds(std::initializer_list<std::pair<const char*, const char*>> more = {});
    void playPressed() override { playButton(play_); }
    void continueGame() override;
    void giveUpGame() override;
    void fillChrome() override;
    // A game over leaves the music paused.
    void playGiveUpSound() override { playSoundEffectGameOver(); }
    // A new round: the last loss forgotten, the game's objects put back and the hint shown.
    void startWithHint();
    // Opens the handling of a loss, which happens once however many things fail in it: false when this loss is
    // handled already or no round is on.
    bool beginLoss();
    // The scene of a game's screen; empty when the screen could not be made.
    static engine::Scene* sceneWith(LayerGameBasicClass* layer);

    float speed_ = 0;
    float baseSpeed_ = 0;
    int level_ = 0;
    bool tapAnywhereToPlay_ = false;
    engine::Color3B splashColor_ = engine::Color3B::white();
    bool splashEnabled_ = false;
    float splashFadeIn_ = 0, splashDelay_ = 0, splashFadeOut_ = 0.3f;
    bool shakeEnabled_ = false;
    float shakeScale_ = 1.25f, shakeDuration_ = 0.3f;
    int shakeRepeat_ = 2;
    int tapCount_ = 0;
    float playX_ = 0.5f, playY_ = 0.5f;
    bool gameServicesEnabled_ = false;
    std::string leaderboardId_;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* splash_ = nullptr;
    float backgroundScale_ = 1;
    int backgroundCount_ = 0;
    SlidingHint hint_;
    bool lossHandled_ = false;

private:
    void placePlayButton();
};
