#pragma once
// The two-runner dodging game and its title screen. The same screen is the title of two more games, the soccer
// and the rocket games, under their own key prefixes: there the play button leaves for the game's own scene, so
// no round ever starts, the road stands still, and the rocket title has no steering but the leaderboard and share
// buttons.
#include <functional>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/particles/ParticlePresets.h"
#include "engine/text/Label.h"
#include "games/arcade/common/ArcadeScreen.h"
#include "games/arcade/splitrun/SplitRunCourse.h"

namespace engine {
class Scene;
}

enum class SplitRunKind { SplitRun, Soccer, Play };

class LayerGameSplitRun : public ArcadeScreen {
public:
    // The steps of the learn mode: the three poses to hold, the middle, the two closing texts, the first level.
    static constexpr int kLearnOff = -1, kLearnFirstLevel = 7;
    // Tags of the actions and nodes with a meaning.
    static constexpr int kFallTag = 345, kPulseTag = 121, kTapResetTag = 41, kLearnAdvanceTag = 413;
    static constexpr int kStillInPlay = -1, kDone = 1;

    static engine::Scene* scene();
    static LayerGameSplitRun* create();
    explicit LayerGameSplitRun(SplitRunKind kind = SplitRunKind::SplitRun);
    ~LayerGameSplitRun() override;

    bool init() override;
    std::string screenName() const override;

    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override { touchesEnded(touches); }

    // The round.
    void initGameData();
    void resetRunner();
    void handleGamePlayTouches(const std::vector<engine::Touch*>& touches, Steering::Mode mode);
    void startLevel();
    void createObstaclesLevel();
    void nextLevel();
    void gameCheck();
    bool checkCollision(engine::Sprite* runner);
    void removeAllObstacles();
    void stopAllObstacles();
    void removeAllObstaclesOnFailure(bool continuing);
    void continueGamePlay();
    void animateRoad();
    void stopRoad();

    // The full-window flash in the failure colour; no flow calls it.
    void showSplashScreen();
    // Nothing to redraw or build ahead: the reward label is the coin counter's own, and obstacles are made per
    // level by createObstaclesLevel.
    void updatePopupRewardLabel() {}
    void createObstaclesSprites() {}

    // The learn mode.
    void startLearnMode();
    void nextLearnMode();
    void nextLearnModeStart();
    bool isLearnModeOn() const;

    // For tests and the host's tree.
    SplitRunKind kind() const { return kind_; }
    const std::vector<engine::Sprite*>& obstacles() const { return obstacles_; }
    engine::Sprite* runner(int n) const { return n == 1 ? runner1_ : runner2_; }
    engine::Sprite* nextLevelLine() const { return line_; }
    engine::Label* levelLabel() const { return levelLabel_; }
    engine::Label* learnLabel() const { return learnLabel_; }
    const SplitRunCourse::Timings& timings() const { return timings_; }
    const Steering& steering() const { return steering_; }
    int learnStep() const { return learnStep_; }
    float baseScale() const { return scale_; }
    const std::vector<engine::Sprite*>& roadTiles() const { return road_; }

    // The scenes that the soccer and rocket titles open; empty until their games are wired in.
    static std::function<engine::Scene*()>& soccerGameScene();
    static std::function<engine::Scene*()>& rocketGameScene();

protected:
    void playPressed() override;
    void continueGame() override;
    void giveUpGame() override;
    void gameFailed() override;

private:
    void loadInfo();
    void loadBackground();
    void loadBackgroundRoad();
    void loadBackgroundObjects();
    engine::ParticleSystem* makeTrail(engine::Sprite* runner, engine::Color3B colour);
    void goToGame();
    void steer();
    void hit(engine::Sprite* runner);
    void pulse(engine::Sprite* node, float lowScale, float highScale, float duration, int fade1, int fade2,
               float fadeDuration);
    void addObstacle(const ObstacleType& type, float& x, float y, float& height);
    RunnerPoints runnerPoints() const;
    std::string path(const std::string& name, const std::string& fallback = {}) const;

    SplitRunKind kind_;
    CourseSettings course_{};
    std::vector<ObstacleType> types_;
    SplitRunCourse::Timings timings_;
    Steering steering_;
    float scale_ = 1;
    float runnerY_ = 0;
    bool obstaclesActive_ = false;
    int learnStep_ = kLearnOff;
    int taps_ = 0;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* splash_ = nullptr;
    engine::Sprite* line_ = nullptr;
    engine::Sprite* runner1_ = nullptr;
    engine::Sprite* runner2_ = nullptr;
    engine::ParticleSystem* trail1_ = nullptr;
    engine::ParticleSystem* trail2_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* learnLabel_ = nullptr;
    engine::Sprite* learnLeft_ = nullptr;
    engine::Sprite* learnRight_ = nullptr;
    std::vector<engine::Sprite*> obstacles_;
    std::vector<engine::Sprite*> road_;
};

// The soccer game's title.
class QVNBiteSoccerScene : public LayerGameSplitRun {
public:
    static engine::Scene* scene();
    static QVNBiteSoccerScene* create();
    QVNBiteSoccerScene() : LayerGameSplitRun(SplitRunKind::Soccer) {}
};

// The rocket game's title.
class LayerPlay : public LayerGameSplitRun {
public:
    static engine::Scene* scene();
    static LayerPlay* create();
    LayerPlay() : LayerGameSplitRun(SplitRunKind::Play) {}
};
