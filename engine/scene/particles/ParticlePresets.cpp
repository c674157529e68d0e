/*
 * Fills in particle systems with ready settings for five effects. create() passes the particle
 * count to the constructor, and init() sets position, motion, life, size and colour before
 * deriving the emission rate from that count. The rate comes last because it divides by the life
 * or the duration set earlier; changing either afterwards does not update it.
 */
#include "engine/scene/particles/ParticlePresets.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {

void placeAtCentre(ParticleSystem& system) {
    const Size win = Director::shared().winSize();
    system.setPosition(win.width / 2, win.height / 2);
}

// A steady system keeps its pool about full: one particle is born as one dies.
void emitSteadily(ParticleSystem& system) {
    // 200 particles with a life of 2 seconds give 100 births a second. The life must be set, and
    // not zero, before this call.
    system.setEmissionRate(system.totalParticles() / system.life());
}

}  // namespace

ParticleExplosion* ParticleExplosion::create(int totalParticles) {
    return make<ParticleExplosion>(totalParticles);
}

bool ParticleExplosion::init() {
    placeAtCentre(*this);
    // The rate at the end divides by this: 400 particles over 0.1 seconds make 4000 a second.
    setDuration(0.1f);
    setAngle(0);
    setAngleVar(180);
    setSpeed(120);
    setSpeedVar(60);
    setLife(1.2f);
    setLifeVar(0.5f);
    setStartSize(20);
    setStartSizeVar(8);
    setEndSize(4);
    setEndSizeVar(2);
    setStartColor({1, 0.8f, 0.3f, 1});
    setStartColorVar({0, 0.2f, 0.2f, 0});
    // Alpha ends at 0 with no variation, so particles fade out fully instead of vanishing while
    // still visible.
    setEndColor({0.8f, 0.2f, 0.05f, 0});
    setEndColorVar({0.1f, 0.1f, 0.05f, 0});
    setBlendAdditive(true);
    // Everything leaves within the burst.
    setEmissionRate(totalParticles() / duration());
    return true;
}

ParticleFire* ParticleFire::create(int totalParticles) {
    return make<ParticleFire>(totalParticles);
}

bool ParticleFire::init() {
    placeAtCentre(*this);
    setAngle(90);
    setAngleVar(12);
    setSpeed(90);
    setSpeedVar(25);
    // Spreads the births over a wide, low strip, which forms the base of the flames.
    setPosVar({28, 6});
    setLife(2);
    setLifeVar(0.5f);
    setStartSize(40);
    setStartSizeVar(12);
    // The variation stays below the size itself, so the end size cannot fall to zero or less.
    setEndSize(10);
    setEndSizeVar(6);
    setStartColor({1, 0.45f, 0.1f, 0.8f});
    setStartColorVar({0, 0.1f, 0.05f, 0.1f});
    setEndColor({0.6f, 0.1f, 0, 0});
    setBlendAdditive(true);
    emitSteadily(*this);
    return true;
}

ParticleMeteor* ParticleMeteor::create(int totalParticles) {
    return make<ParticleMeteor>(totalParticles);
}

bool ParticleMeteor::init() {
    placeAtCentre(*this);
    // Blown up and to the left, so the head seems to fly down and to the right.
    setGravity({-150, 150});
    setAngle(90);
    setAngleVar(360);
    setSpeed(20);
    setSpeedVar(8);
    setLife(1.5f);
    setLifeVar(0.6f);
    setStartSize(50);
    // No end size is set here, so the base class's value applies.
    setStartSizeVar(12);
    setStartColor({0.3f, 0.5f, 1, 1});
    setStartColorVar({0, 0, 0.15f, 0.1f});
    setEndColor({0, 0, 0.2f, 0});
    setBlendAdditive(true);
    emitSteadily(*this);
    return true;
}

ParticleSmoke* ParticleSmoke::create(int totalParticles) {
    return make<ParticleSmoke>(totalParticles);
}

bool ParticleSmoke::init() {
    placeAtCentre(*this);
    setAngle(90);
    setAngleVar(8);
    setSpeed(40);
    setSpeedVar(12);
    setPosVar({40, 0});
    setLife(3.5f);
    setLifeVar(1);
    setStartSize(50);
    setStartSizeVar(15);
    // Larger than the start size, so the puffs spread as they rise.
    setEndSize(90);
    setEndSizeVar(20);
    setStartColor({0.7f, 0.7f, 0.7f, 0.8f});
    setStartColorVar({0.05f, 0.05f, 0.05f, 0.1f});
    setEndColor({0.3f, 0.3f, 0.3f, 0});
    // Additive blending can only brighten what lies behind, which would make grey smoke glow.
    setBlendAdditive(false);
    emitSteadily(*this);
    return true;
}

ParticleSun* ParticleSun::create(int totalParticles) {
    return make<ParticleSun>(totalParticles);
}

bool ParticleSun::init() {
    placeAtCentre(*this);
    // The angle and its variation cover the full circle, while the low speed and short life keep
    // the particles close to the centre.
    setAngle(0);
    setAngleVar(180);
    setSpeed(30);
    setSpeedVar(10);
    setLife(1.2f);
    setLifeVar(0.4f);
    setStartSize(40);
    setStartSizeVar(12);
    setStartColor({1, 0.55f, 0.15f, 1});
    setStartColorVar({0, 0.1f, 0.05f, 0});
    setEndColor({0.8f, 0.2f, 0, 0});
    setBlendAdditive(true);
    emitSteadily(*this);
    return true;
}

}  // namespace engine
