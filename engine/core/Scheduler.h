#pragma once
// Timers and per-frame updates, keyed by owner and name. The director ticks one; a scheduler may also be ticked
// by a timer of another (a nested scheduler), for services that keep their own clock.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Scheduler : public Object {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = ~0u;

    static Scheduler* create();
    bool init() { return true; }
    ~Scheduler() override;

    // Runs due timers and updates. dt is scaled by timeScale(). Callbacks may add, remove or pause anything,
    // their own registration included.
    void update(float dt);
    float timeScale() const;
    void setTimeScale(float scale);

    // A zero interval runs once a frame; `repeat` counts runs after the first; `delay` comes before the first.
    // Scheduling a key that is there already changes its interval and keeps its callback's place.
    void schedule(const void* owner, const std::string& key, Callback callback, float interval, unsigned repeat,
                  float delay, bool paused);
    void unschedule(const void* owner, const std::string& key);
    bool isScheduled(const void* owner, const std::string& key) const;

    // Updates run every frame before timers, lower priority first, then in order of arrival.
    void scheduleUpdate(const void* owner, int priority, Callback callback, bool paused);
    void unscheduleUpdate(const void* owner);

    void unscheduleAll(const void* owner);
    void pause(const void* owner);
    void resume(const void* owner);
    bool isPaused(const void* owner) const;

private:
    struct Impl;
    Impl* impl_ = nullptr;
    Impl& impl() const;
};

}  // namespace engine
