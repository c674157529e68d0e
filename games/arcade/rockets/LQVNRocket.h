#pragma once
// The rockets of the interception game: the base that flies a list of points with a glowing trail and explodes,
// the enemy rocket that falls on the town along a parabola, and the interceptor that leaves its tube in the
// launcher, flies through the tapped point and on until it leaves the screen.
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/scene/particles/ParticleSystem.h"

// What the rockets and the town ask of the scene they fly in.
class RocketField {
public:
    virtual ~RocketField() = default;
    // An enemy rocket came down with this box: true when it hit the town, which then takes the damage.
    virtual bool damageToCity(engine::Rect box, int damage) = 0;
    // The town has fallen.
    virtual void gameFailed() = 0;
};

class LQVNRocket : public engine::Sprite {
public:
    // The points of an enemy rocket's flight.
    static constexpr int kPathPoints = 20;

    // The picture, the damage and the trail.
    virtual bool initWithImage(const std::string& file);
    virtual void detonation(bool hit);
    virtual void setStartPosition();
    // Along the parabola through the position, the apex and the target.
    virtual void shot(engine::Vec2 apex, engine::Vec2 target);
    // Along a curve of two control points to its end, then an explosion.
    virtual void shotBezier(engine::Vec2 control1, engine::Vec2 control2, engine::Vec2 end);
    virtual void changeDirection();
    // The settings' sound once; an unset key plays nothing. The effect's id, or -1.
    virtual int playSoundEffect(const std::string& settingsKey);
    // Turns to the angle and flies to the next point.
    void move(float angle);

    int damage() const { return damage_; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool isInFlight() const { return inFlight_; }
    const std::vector<engine::Vec2>& path() const { return path_; }
    engine::ParticleSystem* trail() const { return trail_; }

protected:
    // The clockwise turn that points the picture (nose to the right) from `from` to `to`.
    static float headingAngle(engine::Vec2 from, engine::Vec2 to);
    // A burst of 100 particles at `at` in `parent`.
    static void explode(engine::Node* parent, engine::Vec2 at, engine::Color4F start, engine::Color4F end);
    // The rocket bursts at a point and goes back to its start.
    void detonateAt(bool hit, engine::Vec2 at);

    int damage_ = 0;
    float speed_ = 0;
    std::vector<engine::Vec2> path_;
    bool inFlight_ = false;
    engine::ParticleSystem* trail_ = nullptr;
};

class LQVNQassam : public LQVNRocket {
public:
    static LQVNQassam* create();

    bool init() override;
    void detonation(bool hit) override;
    void setStartPosition() override;
    void shot(engine::Vec2 apex, engine::Vec2 target) override;
    // Met by an interceptor: it bursts and goes back to its start.
    void interception();
    void playSoundLaunch() {}
    void playSoundExplosion(bool hit);
};

class LQVNDomeRocket : public LQVNRocket {
public:
    static LQVNDomeRocket* create(int index);
    explicit LQVNDomeRocket(int index) : index_(index) {}

    bool init() override { return initWithIndex(index_); }
    virtual bool initWithIndex(int index);
    void detonation(bool hit) override;
    void setStartPosition() override;
    void shot(engine::Vec2 start, engine::Vec2 target) override;
    void changeDirection() override;

    // Back in its tube.
    void charge() { setStartPosition(); }
    // The tail's place in the launcher's space.
    engine::Vec2 getPositionFlame() const;
    void calculatePath(engine::Vec2 start, engine::Vec2 target);
    engine::Vec2 getNextPoint(engine::Vec2 point) const;
    void playSoundLaunch();
    void playSoundExplosion(bool hit);

    int index() const { return index_; }

private:
    int index_;
    int launchSound_ = -1;
    bool explicitPosition_ = false, onTop_ = false;
    float factorX_ = 1, factorY_ = 1;
};
