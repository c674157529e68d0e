#pragma once
// The soccer biting game: a finger steers the biter over the field, every victim it touches is bitten and scores,
// every so many bites add seconds to the countdown, and the game is lost when the countdown runs out.
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/arcade/common/ArcadeGameScene.h"
#include "games/arcade/soccer/SoccerPlayers.h"
#include "games/arcade/soccer/SoccerRules.h"

class QVNBiteSoccerGameScene : public ArcadeGameScene {
public:
    // The countdown before play: 3, 2, 1.
    static constexpr int kCountdownStart = 4;
    static constexpr float kTimerInterval = 0.9f;
    // While dragging, the biter is aimed again at most this often.
    static constexpr float kReaimInterval = 0.1f;
    // More victims than this are not put on the field.
    static constexpr int kMostPlayers = 50;
    // The action that steps the countdown.
    static constexpr int kCountdownTag = 4101;

    static engine::Scene* scene();
    static QVNBiteSoccerGameScene* create();
    QVNBiteSoccerGameScene();
    ~QVNBiteSoccerGameScene() override;

    void update(float dt) override;
    bool init() override;
    std::string screenName() const override { return "QVNBiteSoccerGameScene"; }
    void onEnterTransitionDidFinish() override;
    void touchesBegan(const std::vector<engine::Touch*>& touches) override;
    void touchesMoved(const std::vector<engine::Touch*>& touches) override;
    void touchesEnded(const std::vector<engine::Touch*>& touches) override;
    void touchesCancelled(const std::vector<engine::Touch*>& touches) override { touchesEnded(touches); }

    void pauseGame();
    void resumeGame();
    void startAction();
    // A new 3, 2, 1 in place of any under way.
    void startCountdown();
    void updateTimer(float dt);
    void increaseBites();
    void addTime();
    void increaseSpeed();
    void reOrder();
    void gameFailed();
    bool checkCollition(engine::Rect rect) const;
    void startGame() {}

    // For tests and the host's tree.
    QVNSoccerBiter* biter() const { return biter_; }
    const std::vector<QVNSoccerVictim*>& victims() const { return victims_; }
    const SoccerClock& clock() const { return clock_; }
    const SoccerSettings& tuning() const { return settings_; }
    engine::Label* timerLabel() const { return timerLabel_; }
    engine::Label* scoreLabel() const { return scoreLabel_; }
    int bites() const { return clock_.bites(); }
    bool isPlaying() const { return playing_; }
    bool hasFailed() const { return failed_; }

protected:
    long long gameScore() const override { return clock_.bites(); }
    void continueGame() override;

private:
    void loadInfo();
    void preloadSounds();
    void initPlayers();
    void initHeadUp();
    void showTime();

    SoccerSettings settings_{};
    SoccerClock clock_{0, 0, 0};
    engine::Sprite* background_ = nullptr;
    QVNSoccerBiter* biter_ = nullptr;
    std::vector<QVNSoccerVictim*> victims_;
    engine::Sprite* timerIcon_ = nullptr;
    engine::Label* timerLabel_ = nullptr;
    engine::Sprite* scoreIcon_ = nullptr;
    engine::Label* scoreLabel_ = nullptr;
    std::size_t timerTextLength_ = 0;
    int countdown_ = kCountdownStart;
    float sinceReaim_ = 0;
    float gap_ = 7.5f;
    bool playing_ = false;
    // The time ran out and the round waits for its offers.
    bool failed_ = false;
};
