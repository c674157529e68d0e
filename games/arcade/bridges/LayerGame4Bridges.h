#pragma once
// The bridges game: two roads cross the window, each with a gap near either end, and there is one bridge. Runners
// on the upper road run to the right, runners on the lower road to the left; a tap in a quarter of the window
// lays the bridge into that quarter's gap. A runner crosses a gap with the bridge in it (a point) and falls into
// one without, which ends the game. Runners come in waves that grow and quicken.
#include <vector>

#include "games/arcade/basic/LayerGameBasicClass.h"

class LayerGame4Bridges : public LayerGameBasicClass {
public:
    // Where the bridge lies.
    static constexpr int kUpperLeft = 1, kUpperRight = 2, kLowerLeft = 3, kLowerRight = 4;
    // Runners: idle, then by road and the gaps already crossed, and falling.
    static constexpr int kIdle = -1, kRight = 1, kRightPastLeftGap = 101, kRightPastBoth = 201;
    static constexpr int kLeft = 2, kLeftPastRightGap = 102, kLeftPastBoth = 202, kFalling = -100;
    static constexpr int kRunTag = 17;
    static constexpr int kPoolSize = 20;

    static engine::Scene* scene();
    static LayerGame4Bridges* create();

    // Offered and not called: the base screen preloads its own sounds at the start.
    void preloadSounds() { preloadTitleSounds(); }
    std::string screenName() const override { return "LayerGame4Bridges"; }
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;

    void loadInfo() override;
    void loadBackground() override;
    void playButton(engine::MenuItem* sender) override;
    void updateScoreLabel() override;
    void CallBackZUBPopup(int popupId, int button) override;
    void checkGame() override;
    void resetGameObjects() override;
    void startGame() override;
    void gameFailed() override;

    void initClouds();
    void animateClouds();
    void initSurfaces();
    void initCharacters();
    void playGame() override;
    void startGameActions() { nextLevel(); }
    void nextLevel();
    void animateRunner(bool right, float duration);
    void animateRunnerRight() { animateRunner(true, crossingDuration_); }
    void animateRunnerLeft() { animateRunner(false, crossingDuration_); }
    void animateBridgeTouch();
    void checkClouds();
    void checkRunner();
    void playSoundEffectChopper();
    void stopSoundEffectChopper();

    // The number of slots of a wave at a level.
    static int slotsOfLevel(int level);

    // For tests and the host's tree.
    engine::Sprite* bridge() const { return bridge_; }
    engine::Sprite* crossingFlash() const { return flash_; }
    engine::Sprite* upperRoad() const { return upperRoad_; }
    engine::Sprite* lowerRoad() const { return lowerRoad_; }
    const std::vector<engine::Sprite*>& runners() const { return runners_; }
    const std::vector<engine::Sprite*>& clouds() const { return clouds_; }
    float crossingDuration() const { return crossingDuration_; }
    float gapX(bool left) const { return left ? gapPlace_ * window_.width : (1 - gapPlace_) * window_.width; }
    int losses() const { return losses_; }

private:
    void fall(engine::Sprite* runner, bool leftwards);

    int chopperSoundId_ = 0;
    int cloudsCount_ = 0;
    float cloudSpacing_ = 0;
    float crossingDuration_ = 10;
    float maxSpeed_ = 5, speedUpPercent_ = 0.8f, runnerInterval_ = 0.32f, gapPlace_ = 0.268f;
    float forgiveness_ = 0.25f, pulseScale_ = 1.2f, pulseTime_ = 0.3f, offersDelay_ = 0.4f;
    float cloudOpacityMin_ = 30, cloudOpacityMax_ = 70, cloudSpeed_ = 5;
    float roadScale_ = 1;
    int losses_ = 0;
    engine::Sprite* ground_ = nullptr;
    engine::Sprite* lowerRoad_ = nullptr;
    engine::Sprite* upperRoad_ = nullptr;
    engine::Sprite* bridge_ = nullptr;
    engine::Sprite* flash_ = nullptr;
    std::vector<engine::Sprite*> clouds_;
    std::vector<std::string> runnerFrames_;
    std::vector<engine::Sprite*> runners_;
};
