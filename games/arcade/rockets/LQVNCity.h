#pragma once
// The town at the right of the screen: hits take its health, fires burn while it is low, and after a quiet spell
// it repairs itself step by step. Its health bar is added to the scene by the scene.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/particles/ParticleSystem.h"
#include "games/arcade/rockets/RocketRules.h"

class LQVNLifeCity : public engine::Sprite {
public:
    static LQVNLifeCity* create();
    bool init() override;
    // Animates the bar to the value (at most 100) in the duration.
    void updateStatus(float duration, float value);
    void setOpacity(std::uint8_t opacity) override;
    void setColor(engine::Color3B color) override;

    int percent() const { return percent_; }
    engine::ProgressTimer* bar() const { return bar_; }

private:
    int percent_ = 100;
    engine::ProgressTimer* bar_ = nullptr;
};

class LQVNCity : public engine::Sprite {
public:
    static constexpr float kCountInterval = 0.5f, kBarMove = 0.5f, kFullRepair = 2;
    static constexpr int kMostFires = 3;

    static LQVNCity* create();
    bool init() override;

    void damageToCity(int damage);
    void countTime(float dt);
    void repairReward();
    void repair(float dt);
    void repairCity(float duration, float value);
    void fullRepairCity() { repairCity(kFullRepair, 100); }
    void addFire();

    const CityHealth& health() const { return health_; }
    LQVNLifeCity* lifeBar() const { return lifeBar_.get(); }
    const std::vector<engine::ParticleSystem*>& fires() const { return fires_; }

private:
    CityHealth health_{CityHealth::kDefaultCapacity, 3, 5};
    float repairInterval_ = 1;
    int fireTag_ = 1;
    std::vector<engine::ParticleSystem*> fires_;
    engine::Ref<LQVNLifeCity> lifeBar_;
};
