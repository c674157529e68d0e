#pragma once
// The players of the soccer biting game, seen from above: the biter that the finger steers, and the victims that
// cross the field from one corner to the opposite one and run off screaming when bitten. Their pictures face down
// the screen.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

class QVNSoccerPlayer : public engine::Sprite {
public:
    // The move towards a target, and the walk of two frames.
    static constexpr int kMoveTag = 1, kWalkTag = 3;
    // Targets closer than this are not walked to.
    static constexpr float kNear = 3;

    explicit QVNSoccerPlayer(float speed) : speed_(speed > 0 ? speed : 0) {}

    bool init() override = 0;
    // Shows the picture of the file; a missing one leaves the player empty (the texture cache logs it).
    bool initWithFile(const std::string& file);
    virtual void reportCollision(QVNSoccerPlayer* other) = 0;
    virtual void setBitten(bool) {}
    virtual void moveToPoint(engine::Vec2 target);

    // A point on the field.
    engine::Vec2 getRandomPosition() const;
    // Turned to face the way it goes: the pictures face down, so a player going up is flipped.
    void changeCourse(engine::Vec2 from, engine::Vec2 to);
    // The two frames named by the settings key followed by 1 and 2, for ever.
    void startWalk(const std::string& keyPrefix);

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

protected:
    float speed_;
};

class QVNSoccerVictim : public QVNSoccerPlayer {
public:
    static constexpr float kFleeFactor = 1.8f;

    static QVNSoccerVictim* create(float speed);
    explicit QVNSoccerVictim(float speed) : QVNSoccerPlayer(speed), fleeSpeed_(kFleeFactor * speed_) {}

    bool init() override;
    void reportCollision(QVNSoccerPlayer* biter) override;
    void setBitten(bool bitten) override { bitten_ = bitten; }
    void moveToPoint(engine::Vec2 target) override;

    // A point just outside the field in the corner region (0 bottom left, 1 top left, 2 top right, 3 bottom right).
    engine::Vec2 getOutSidePosition(int region) const;
    // Placed outside a random corner, aimed at the opposite one.
    void setMovePath();
    // A new crossing.
    void startMove();

    bool isBitten() const { return bitten_; }
    float fleeSpeed() const { return fleeSpeed_; }
    const std::vector<engine::Vec2>& path() const { return path_; }

private:
    std::vector<engine::Vec2> path_;
    float fleeSpeed_;
    bool bitten_ = false;
};

class QVNSoccerBiter : public QVNSoccerPlayer {
public:
    static constexpr float kJawMove = 0.1f, kJawFrame = 0.07f, kJawHold = 0.2f;

    static QVNSoccerBiter* create(float speed);
    using QVNSoccerPlayer::QVNSoccerPlayer;

    bool init() override;
    // A jaw opens on the victim and closes on it.
    void reportCollision(QVNSoccerPlayer* victim) override;
    void bite(engine::Sprite* jaw);
};
