#pragma once
// The copter game: a helicopter hovers near the bottom of the window and always drifts towards one wall; each tap
// turns it round. The world scrolls down past it: pairs of platforms with a gap between them, a swinging mine at
// each platform's inner end, and clouds behind. Every pair passed scores a point; a wall, a platform or a mine
// brings the helicopter down.
#include <vector>

#include "engine/scene/particles/ParticleSystem.h"
#include "games/arcade/basic/LayerGameBasicClass.h"

class LayerGameCopter : public LayerGameBasicClass {
public:
    // Tags of the platforms and of the actions with a meaning.
    static constexpr int kUnscored = -1, kScored = 1;
    static constexpr int kScrollTag = 414, kDriftTag = 87, kLiftTag = 88, kSpinTag = 89;
    // The layer's next tenth-of-a-second step of the world's speed, up or down.
    static constexpr int kSpeedStepTag = 90;

    static engine::Scene* scene();
    static LayerGameCopter* create();

    // Offered and not called: the base screen preloads its own sounds at the start.
    void preloadSounds() { preloadTitleSounds(); }
    std::string screenName() const override { return "LayerGameCopter"; }
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;

    void loadInfo() override;
    void loadBackground() override;
    void playButton(engine::MenuItem* sender) override;
    void checkGame() override;
    void resetGameObjects() override;
    void startGame() override;
    void gameFailed() override;

    void initClouds();
    void initSurfaces();
    void initHelicopter();
    void playGame() override;
    void startHelicopterAnimation();
    void stopHelicopterAnimation();
    void startGameActions();
    void startMapAnimationDown();
    void startMapAnimationUp();
    void stopMapAnimation();
    void rearrangeSurfacePosition();
    void moveCopter(bool right);
    void moveCopterLeft() { moveCopter(false); }
    void moveCopterRight() { moveCopter(true); }
    void setCopterAngle();
    void startCopterCrashAnimation();
    void startCopterFireAnimation();
    void playSoundEffectChopper();
    void stopSoundEffectChopper();

    // For tests and the host's tree.
    const std::vector<engine::Sprite*>& copterFrames() const { return frames_; }
    const std::vector<engine::Sprite*>& clouds() const { return clouds_; }
    const std::vector<engine::Sprite*>& surfaces() const { return surfaces_; }
    engine::Sprite* ground() const { return ground_; }
    engine::Sprite* mineProxy() const { return mineProxy_; }
    engine::Vec2 copterHome() const { return home_; }
    float surfaceSpacing() const { return surfaceSpacing_; }
    float cloudSpacing() const { return cloudSpacing_; }
    bool copterMoved() const { return moved_; }
    int failures() const { return failures_; }

private:
    struct Settings {
        int clouds = 0, surfaces = 0;
        float cloudOpacityMin = 30, cloudOpacityMax = 70, cloudInset = 0.1f;
        float surfaceMin = 0, surfaceMax = 0, surfaceGap = 0, showFrom = 1.1f;
        float minePlace = 0.95f, mineAngle = 45, mineSwingMin = 1.5f, mineSwingMax = 2.1f;
        int frames = 3;
        float frameTime = 0.05f, flyAngle = 15, flyAngleTime = 0.3f, driftTime = 1, driftRate = 2;
        float driftExtra = 0.25f, delayBeforeFly = 0.75f, speedUp = 1.25f, crashTime = 0.3f;
        bool fire = false;
        float gameOverDelay = 1.5f, forgiveness = 0.05f;
    };

    void placePair(std::size_t pair, float y, float showFrom);
    void placeCloud(std::size_t i, float showFrom);
    std::uint8_t cloudOpacity() const;
    // Seconds to cover `distance` at the current speed; never negative.
    float travel(float distance) const;

    Settings set_;
    engine::Vec2 home_;
    int chopperSoundId_ = 0;
    float mineWidth_ = 0;
    int cloudImages_ = 0;
    float surfaceSpacing_ = 0, cloudSpacing_ = 0;
    bool moved_ = false;
    int failures_ = 0;
    engine::Sprite* ground_ = nullptr;
    engine::Sprite* mineProxy_ = nullptr;
    engine::ParticleSystem* fire_ = nullptr;
    std::vector<engine::Sprite*> frames_;
    std::vector<engine::Sprite*> clouds_;
    // Left and right platform of each pair, one after the other.
    std::vector<engine::Sprite*> surfaces_;
};
