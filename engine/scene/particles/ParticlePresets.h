#pragma once
// Ready-made particle systems. Each starts at the window's centre with the soft dot as its texture; callers
// place it and change what they need. create() takes the number of particles; the emission rate follows from it.
#include "engine/scene/particles/ParticleSystem.h"

namespace engine {

// A short burst in every direction, then nothing: a finite system.
class ParticleExplosion : public ParticleSystem {
public:
    static ParticleExplosion* create(int totalParticles = 400);
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

// Flames rising from a strip, for ever.
class ParticleFire : public ParticleSystem {
public:
    static ParticleFire* create(int totalParticles = 200);
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

// A glowing head whose sparks are blown back into a trail.
class ParticleMeteor : public ParticleSystem {
public:
    static ParticleMeteor* create(int totalParticles = 120);
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

// Grey puffs that rise slowly, grow and fade; drawn with normal blending.
class ParticleSmoke : public ParticleSystem {
public:
    static ParticleSmoke* create(int totalParticles = 150);
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

// A bright disc with a flickering corona.
class ParticleSun : public ParticleSystem {
public:
    static ParticleSun* create(int totalParticles = 300);
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

}  // namespace engine
