#pragma once
// The launcher at the bottom of the screen: a magazine of interceptors in their tubes, used from the highest
// tube down, and a count of the interceptors the player has left beside it. An empty magazine is refilled by
// the next tap, which fires nothing.
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "games/arcade/rockets/LQVNRocket.h"

class LQVNIronDome : public engine::Sprite {
public:
    // Interceptors fly this much of the visible width per second unless the settings say otherwise.
    static constexpr float kDefaultSpeedPercent = 0.9f;
    // A magazine larger than this is not built.
    static constexpr int kLargestMagazine = 200;

    static LQVNIronDome* create();
    LQVNIronDome();

    bool init() override;
    void createRockets();
    void setCountAvailableRockets(int count);
    bool isReadyShot();
    void rechargeRockets();
    // Fires the next interceptor at the touch (in world space); nothing, and a refill, when the magazine is empty.
    LQVNDomeRocket* launcheRocket(engine::Vec2 touch);

    int magazine() const { return magazine_; }
    int capacity() const { return capacity_; }
    const std::vector<LQVNDomeRocket*>& rockets() const { return rockets_; }
    engine::Label* countLabel() const { return countLabel_; }

private:
    int magazine_ = 0;
    int capacity_ = 0;
    bool ready_ = true;
    std::vector<LQVNDomeRocket*> rockets_;
    engine::Sprite* spare_ = nullptr;
    engine::Label* countLabel_ = nullptr;
};
