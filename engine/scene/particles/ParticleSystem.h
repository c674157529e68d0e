#pragma once
// A particle emitter drawn as one batch of quads. Particles start at the emitter, live for a while and change
// size, colour and spin on the way from their start to their end values. Every start value has a variance:
// the value drawn lies within value ± variance.
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // How particles move: under gravity with radial and tangential acceleration, or on a turning radius.
    enum class Mode { Gravity, Radius };
    // Where particles live once emitted. Free: they stay where they were emitted when the emitter moves.
    // Relative: they follow the emitter's parent but not the emitter. Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    static constexpr float kDurationInfinity = -1;
    // An end size or end radius of this value keeps the start value.
    static constexpr float kSameAsStart = -1;

    static ParticleSystem* create(int totalParticles);
    explicit ParticleSystem(int totalParticles = 100);
    bool init() override;

    // Emission.
    void resetSystem();  // empties the system and emits again from the start
    void stopSystem();   // ends emission; live particles run their course
    bool isActive() const { return active_; }
    int particleCount() const { return count_; }
    bool isFull() const { return count_ >= totalParticles_; }
    int totalParticles() const { return totalParticles_; }
    void setTotalParticles(int total);
    float emissionRate() const { return emissionRate_; }  // particles a second
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float duration() const { return duration_; }  // seconds of emission, kDurationInfinity for ever
    void setDuration(float seconds) { duration_ = seconds; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    // Removes the system from its parent once emission has ended and the last particle is gone.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }

    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }

    // Where particles start, relative to the node's origin, and how far from it they may start.
    Vec2 sourcePosition() const { return source_; }
    void setSourcePosition(Vec2 source) { source_ = source; }
    Vec2 posVar() const { return posVar_; }
    void setPosVar(Vec2 variance) { posVar_ = variance; }

    float life() const { return life_; }
    void setLife(float seconds) { life_ = seconds; }
    float lifeVar() const { return lifeVar_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    // Direction of emission in degrees, 0 to the right, 90 up.
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float angleVar() const { return angleVar_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }

    // Sizes are diameters in points.
    float startSize() const { return startSize_; }
    void setStartSize(float size) { startSize_ = size; }
    float startSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float endSize() const { return endSize_; }
    void setEndSize(float size) { endSize_ = size; }
    float endSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }

    // Colours are straight (not premultiplied), 0 to 1.
    Color4F startColor() const { return startColor_; }
    void setStartColor(Color4F color) { startColor_ = color; }
    Color4F startColorVar() const { return startColorVar_; }
    void setStartColorVar(Color4F color) { startColorVar_ = color; }
    Color4F endColor() const { return endColor_; }
    void setEndColor(Color4F color) { endColor_ = color; }
    Color4F endColorVar() const { return endColorVar_; }
    void setEndColorVar(Color4F color) { endColorVar_ = color; }

    // Spin of each particle in degrees, clockwise.
    float startSpin() const { return startSpin_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float startSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float endSpin() const { return endSpin_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float endSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }

    // Gravity mode.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 gravity) { gravity_ = gravity; }
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float speedVar() const { return speedVar_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float radialAccel() const { return radialAccel_; }
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    float radialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
    float tangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    float tangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }

    // Radius mode: particles start at the start radius in their emission angle and turn about the source.
    float startRadius() const { return startRadius_; }
    void setStartRadius(float radius) { startRadius_ = radius; }
    float startRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float radius) { startRadiusVar_ = radius; }
    float endRadius() const { return endRadius_; }
    void setEndRadius(float radius) { endRadius_ = radius; }
    float endRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float radius) { endRadiusVar_ = radius; }
    float rotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float rotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }

    // The picture of one particle; null gives the soft round dot from the next frame on.
    Texture* texture() const { return texture_; }
    void setTexture(Texture* texture);
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    bool isBlendAdditive() const { return blend_ == BlendFunc::additive(); }
    void setBlendAdditive(bool additive) { blend_ = additive ? BlendFunc::additive() : BlendFunc::premultiplied(); }

    // The texture used when none is given: a white dot fading to its rim, made from raw pixels.
    static Texture* defaultTexture();

    void update(float dt) override;
    void draw(Renderer& renderer, const glm::mat4& transform) override;
    void onEnter() override;
    void cleanup() override;

    // A particle's centre in the node's own space, for tests and effects that follow particles.
    Vec2 particlePosition(int index) const;

private:
    struct Particle {
        Vec2 start;   // where it started, from the emission origin
        Vec2 pos;     // how far it went since
        Vec2 origin;  // the emission origin in the space of the position type
        float r, g, b, a, dr, dg, db, da;
        float size, deltaSize;
        float spin, deltaSpin;
        float timeLeft;
        // Gravity mode.
        Vec2 direction;
        float radialAccel, tangentialAccel;
        // Radius mode.
        float radiusAngle, degreesPerSecond, radius, deltaRadius;
    };

    void addParticle(Vec2 origin);
    Vec2 emissionOrigin() const;

    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    int totalParticles_ = 0, count_ = 0;
    bool active_ = true, autoRemove_ = false, updateScheduled_ = false;
    float emitCounter_ = 0, elapsed_ = 0;

    float emissionRate_ = 0, duration_ = kDurationInfinity;
    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    Vec2 source_, posVar_;
    float life_ = 1, lifeVar_ = 0, angle_ = 90, angleVar_ = 0;
    float startSize_ = 16, startSizeVar_ = 0, endSize_ = kSameAsStart, endSizeVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0}, endColor_{1, 1, 1, 0}, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0, radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0,
          tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = kSameAsStart, endRadiusVar_ = 0, rotatePerSecond_ = 0,
          rotatePerSecondVar_ = 0;

    Ref<Texture> texture_;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine
