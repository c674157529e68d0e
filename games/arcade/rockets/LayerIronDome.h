#pragma once
// The rocket-interception game: volleys of enemy rockets rise beyond the left edge and fall on the town at the
// right; a tap in the sky sends an interceptor from the launcher at the bottom. Each interception is a point,
// hits take the town's health, and the game is lost when the town falls.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/arcade/common/ArcadeGameScene.h"
#include "games/arcade/rockets/LQVNCity.h"
#include "games/arcade/rockets/LQVNIronDome.h"
#include "games/arcade/rockets/LQVNRocket.h"
#include "games/arcade/rockets/RocketRules.h"

class LayerIronDome : public ArcadeGameScene, public RocketField {
public:
    static constexpr int kPoolSize = 10;
    static constexpr float kVolleyInterval = 2;
    static constexpr int kStartInterceptors = 2;
    // Every tenth enemy rocket aims beside the town.
    static constexpr int kMissEvery = 10;

    static engine::Scene* scene();
    static LayerIronDome* create();
    LayerIronDome();
    ~LayerIronDome() override;

    void update(float dt) override;
    bool init() override;
    std::string screenName() const override { return "LayerIronDome"; }
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>&) override {}
    void touchesEnded(const std::vector<engine::Touch*>&) override {}
    void touchesCancelled(const std::vector<engine::Touch*>&) override {}
    void keyBackClicked() override;

    void pauseGame();
    void resumeGame();
    void shotQassam(float dt);
    void increaseScore();
    bool damageToCity(engine::Rect box, int damage) override;
    void resetRockets();
    void gameFailed() override;

    // For tests and the host's tree.
    std::int64_t score() const { return score_; }
    int available() const { return available_; }
    int volleySize() const { return ladder_.size(); }
    int fired() const { return fired_; }
    bool hasFailed() const { return failed_; }
    LQVNCity* city() const { return city_; }
    LQVNIronDome* launcher() const { return launcher_; }
    engine::Rect cityTarget() const { return cityTarget_; }
    const std::deque<LQVNQassam*>& pool() const { return pool_; }
    const std::vector<LQVNDomeRocket*>& inFlight() const { return inFlight_; }
    engine::Label* scoreLabel() const { return scoreLabel_; }

protected:
    long long gameScore() const override { return score_; }
    void continueGame() override;
    bool answerPopup(int popupId, int button) override;

private:
    void loadInfo();
    void preloadSounds();
    void createQassams();
    void placeLifeBar();

    float banner_ = 0;
    float gap_ = 7.5f;
    int extraOdds_ = 6;
    int volleyMax_ = 3;
    float qassamSpeedPercent_ = 0.3f;
    float cityPosition_ = 0.501f;
    bool lifeAbove_ = false;
    VolleyLadder ladder_{10, 3};
    std::int64_t score_ = 0;
    int available_ = kStartInterceptors;
    int fired_ = 0;
    bool failed_ = false;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* scoreIcon_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    LQVNCity* city_ = nullptr;
    engine::Rect cityTarget_;
    LQVNIronDome* launcher_ = nullptr;
    std::deque<LQVNQassam*> pool_;
    std::vector<LQVNDomeRocket*> inFlight_;
};
