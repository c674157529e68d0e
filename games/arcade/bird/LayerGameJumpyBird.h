#pragma once
// The one-button flying game: a character over a scrolling landscape, lifted by each tap and pulled down by
// gravity, flies through the gaps of pole pairs for points while gifts float by; a pole or the ground ends the
// game, which a continue bought with coins resumes. Before play the title shows over an attract demo in which
// the character steers itself through the gaps. The same screen serves two app types under two names.
//
// The screen is written in three files: this screen's flow (LayerGameJumpyBird.cpp), the scenery, flight and
// speeds (BirdWorld.cpp), and the poles, gifts and collisions (BirdPoles.cpp).
#include <vector>

#include "engine/scene/Sprite.h"
#include "games/arcade/bird/BirdRules.h"
#include "games/arcade/common/ArcadeScreen.h"

namespace engine {
class Scene;
}

// Everything the game reads from its settings, once.
struct BirdSettings {
    bool tapAnywhere, fingerCentred;
    float titleDuration;
    float flashIn, flashHold, flashOut;
    engine::Color3B flashColour;
    // Poles and coins.
    float poleScale, poleGap, poleMoveOffsetScreen;
    bool poleMove;
    int poleMoveFromScore;
    float poleMoveOffset;
    bool poleCloser;
    int poleCloserFromScore;
    float poleCloserOffset;
    float coinSize;
    bool collectAutomatically, hideCoins;
    // Gifts and shield.
    bool giftsDisabled;
    int giftInterval;
    bool giftBubble;
    float giftRotation;
    int gemAmount;
    float scaleBig, scaleSmall, shieldDuration;
    bool startWithShield, resumeWithShield;
    // Flight.
    float flyDuration, flyAngle, flyAnglePercent, gravityDelay, gravityScreen, gravitySpeed;
    bool newGravity;
    float newGravityStart, newGravityScalar, newGravityDuration, fallAngle, fallAngleDelay;
    bool keepStraight;
    float birdSize, wingsSpeed, blinkPeriod;
    bool hideDuringDemo;
    float speedUpPeriod, speedDuration;
    // Scenery.
    float treesFactor, bushFactor, bushWidth, treesWidth, treesGap, cloudsStart, cloudsEnd;
    int cloudOpacityFrom, cloudOpacityTo;
    bool backgroundFade;
    engine::Color3B backgroundFadeColour;
    float backgroundFadeDuration;

    static BirdSettings read(const ZUBSettings& settings);
};

class LayerGameJumpyBird : public ArcadeScreen {
public:
    // Tags of actions with a meaning.
    static constexpr int kTapBurstTag = 41, kFallTag = 458, kFallTurnTag = 981, kFallStartTag = 139,
                         kAutoSpeedTag = 1001, kSlowDownTag = 172, kGrowTag = 55, kWobbleTag = 821, kZigzagTag = 123,
                         kCapTag = 12;
    static constexpr int kInPlay = -1, kWithdrawn = 1;

    static engine::Scene* scene();
    static LayerGameJumpyBird* create();
    LayerGameJumpyBird();
    ~LayerGameJumpyBird() override;

    bool init() override;
    std::string screenName() const override { return "LayerGameJumpyBird"; }

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override { touchesEnded(touches); }
    void CallBackZUBCoinsBeforeEnteringStore() override;
    void CallBackZUBCoinsAfterExitingStore() override;

    // The flow.
    void birdCheck();
    void lose();
    void showFinger();
    void hideFinger();
    void showSplashScreen();
    void holdBird();

    // The world (BirdWorld.cpp).
    void initGameData();
    void fixSpeed();
    void stopMovement();
    void loadBird();
    void animateBird();
    void startBirdLowering();
    void stopBirdLowering();
    bool isBirdLowering() const { return lowering_; }
    void startAutoSpeedUp();
    void stopAutoSpeedUp();
    void speedUpBirdAuto();
    void speedUpBird();
    void slowDownBird();

    // Poles, gifts and collisions (BirdPoles.cpp).
    void loadMovingPole();
    void animateMovingPole();
    void startPole();
    void removeObstacles();
    void loadMovingGifts();
    void animateMovingGifts();
    void setBirdShield();
    void checkBirdCollisions();
    void provideCollectedCoins();

    // For tests and the host's tree.
    engine::Sprite* bird() const { return bird_; }
    const std::vector<engine::Sprite*>& poles() const { return poles_; }
    const std::vector<engine::Sprite*>& coinSprites() const { return coinSprites_; }
    const std::vector<engine::Sprite*>& gifts() const { return gifts_; }
    const SpeedModel& speed() const { return speed_; }
    const BirdSettings& settingsRead() const { return s_; }
    int taps() const { return taps_; }
    bool isShielded() const { return shielded_; }
    float baseScale() const { return baseScale_; }
    float groundTop() const;

protected:
    explicit LayerGameJumpyBird(bool ball);
    void playPressed() override;
    void continueGame() override;
    void giveUpGame() override;
    void gameFailed() override;

private:
    void loadInfo();
    void loadBackground();
    void preloadSounds();
    std::string image(const std::string& key) const;
    void playGiftSound(int kind);

    // World helpers.
    std::vector<engine::Sprite*> loadMovingBackground(const std::string& key, engine::Vec2 origin, float speed);
    std::vector<engine::Sprite*> loadMovingObjects(const std::string& pattern, engine::Vec2 from, engine::Vec2 to,
                                                   float factor, float end, float gap, float jitter);
    std::vector<engine::Sprite*> loadMovingBush(const std::string& key, engine::Vec2 origin, float speed);
    void loop(engine::Sprite* sprite, float end, float secondsPerWidth, float jitter);
    void restartFall();
    void scheduleFallAfterTouch();
    void applySpeeds(bool treeFactor);

    // Pole helpers.
    void placePair(std::size_t pair, float x, bool first);
    void movePair(std::size_t pair);
    void steerDemo();
    void bounceSprite(engine::Sprite* sprite, float duration, float scale, float factor);
    void collectGift(engine::Sprite* gift);
    void launchGift(engine::Sprite* gift, engine::Sprite* passenger);
    float capHalfWidth(const engine::Sprite* top) const;

    bool ball_ = false;
    BirdSettings s_{};
    SpeedModel speed_;
    LiftSettings lift_;
    float k_ = 1;
    float poleSpeed_ = 2.5f, cloudFactor_ = 10, treeFactor_ = 3, giftTime_ = 10;
    float cloudEnd_ = 0, treeEnd_ = 0;
    int taps_ = 0, burst_ = 0;
    bool resumed_ = false, polesHeld_ = false, lowering_ = false, riseFinished_ = false, fingerUp_ = true;
    bool shielded_ = false;
    float baseScale_ = 1;
    float poleUnitScale_ = 1;
    float ground_ = 0;
    int lastGift_ = -1;

    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* cover_ = nullptr;
    engine::Sprite* flash_ = nullptr;
    engine::Sprite* bird_ = nullptr;
    engine::Sprite* wing_ = nullptr;
    engine::Sprite* eyes1_ = nullptr;
    engine::Sprite* eyes2_ = nullptr;
    engine::Sprite* shield_ = nullptr;
    engine::Sprite* finger1_ = nullptr;
    engine::Sprite* finger2_ = nullptr;
    std::vector<engine::Sprite*> clouds_, ground1_, ground2_, bushes_, trees_;
    std::vector<engine::Sprite*> poles_, coinSprites_;
    std::vector<float> drift_;
    std::vector<engine::Sprite*> gifts_;
};

// The bouncing-ball app's name for the same screen.
class LayerGameBouncyBall : public LayerGameJumpyBird {
public:
    static engine::Scene* scene();
    static LayerGameBouncyBall* create();
    LayerGameBouncyBall() : LayerGameJumpyBird(true) {}
    std::string screenName() const override { return "LayerGameBouncyBall"; }
};
