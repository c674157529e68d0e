#pragma once
// Timers and per-frame updates, keyed by owner and name. The director ticks the shared scheduler and then,
// separately, the shared action manager, so a timer that runs an action sees it take its first step in the same
// frame. A scheduler may also be ticked by a timer of another (a nested scheduler), for services that keep their
// own clock. Registrations added during update() take their first turn in the next one.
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
    // The callback is handed the time since it last ran (since it was scheduled, for the first run), so a timer of
    // 0.5 s ticked in steps of 0.2 s runs at 0.6 s with 0.6. A new owner starts paused or not as asked; an owner
    // that has registrations already keeps its state.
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
