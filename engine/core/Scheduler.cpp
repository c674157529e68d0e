#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Owner;

struct Timer {
    Owner* owner;
    std::string key;
    Scheduler::Callback callback;
    float interval, delay, elapsed = 0;
    unsigned remaining;  // runs left after the next one, or kRepeatForever
    bool first = true, dead = false, fresh = true;
    // On its last run, and scheduled again from that run's callback: it starts over instead of ending.
    bool finishing = false, rearmed = false;
};

struct Update {
    Owner* owner;
    int priority;
    std::uint64_t arrival;
    Scheduler::Callback callback;
    bool dead = false, fresh = true;
};

struct Owner {
    const void* key = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;
    Update* update = nullptr;
};

}  // namespace

// Entries are never moved while they live, and removal only marks them: a callback may remove anything, itself
// included, while the loop that called it still holds its entry. The marked ones are swept after each update.
struct Scheduler::Impl {
    std::unordered_map<const void*, Owner> owners;
    std::vector<std::unique_ptr<Timer>> timers;    // in order of arrival
    std::vector<std::unique_ptr<Update>> updates;  // by priority, then arrival
    std::uint64_t arrivals = 0;
    float timeScale = 1;
    bool updating = false, swept = true;

    Owner& ownerFor(const void* owner, bool paused) {
        auto [it, added] = owners.try_emplace(owner);
        if (added) it->second.key = owner, it->second.paused = paused;
        return it->second;
    }

    Owner* find(const void* owner) {
        auto it = owners.find(owner);
        return it == owners.end() ? nullptr : &it->second;
    }

    // Drops an owner that holds nothing any more, so that a freed address never meets a stale state.
    void forgetIfEmpty(Owner& owner) {
        if (owner.timers.empty() && !owner.update) owners.erase(owner.key);
    }

    // Marks the entry dead; its callback goes now unless the loop is inside it, in which case the loop drops it.
    static Scheduler::Callback kill(Timer& timer) {
        timer.dead = true;
        return std::move(timer.callback);
    }
    static Scheduler::Callback kill(Update& update) {
        update.dead = true;
        return std::move(update.callback);
    }
};

Scheduler* Scheduler::create() {
    return make<Scheduler>();
}

Scheduler::~Scheduler() {
    delete impl_;
}

Scheduler::Impl& Scheduler::impl() const {
    if (!impl_) const_cast<Scheduler*>(this)->impl_ = new Impl();
    return *impl_;
}

float Scheduler::timeScale() const {
    return impl().timeScale;
}
void Scheduler::setTimeScale(float scale) {
    impl().timeScale = scale;
}

void Scheduler::schedule(const void* owner, const std::string& key, Callback callback, float interval, unsigned repeat,
                         float delay, bool paused) {
    Impl& s = impl();
    Owner& o = s.ownerFor(owner, paused);
    for (Timer* t : o.timers) {
        if (t->key != key) continue;
        if (t->finishing) {
            // A one-shot that arms itself again from its own callback: a new run, as if it had ended first.
            t->callback = std::move(callback);
            t->delay = std::max(0.f, delay);
            t->remaining = repeat;
            t->first = true;
            t->elapsed = 0;
            t->finishing = false;
            t->rearmed = true;
        }
        t->interval = std::max(0.f, interval);
        return;
    }
    auto timer = std::make_unique<Timer>(Timer{.owner = &o,
                                               .key = key,
                                               .callback = std::move(callback),
                                               .interval = std::max(0.f, interval),
                                               .delay = std::max(0.f, delay),
                                               .remaining = repeat});
    o.timers.push_back(timer.get());
    s.timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const void* owner, const std::string& key) {
    Impl& s = impl();
    Owner* o = s.find(owner);
    if (!o) return;
    auto found = std::find_if(o->timers.begin(), o->timers.end(), [&](Timer* t) { return t->key == key; });
    if (found == o->timers.end()) return;
    Callback dropped = Impl::kill(**found);
    o->timers.erase(found);
    s.swept = false;
    s.forgetIfEmpty(*o);
    // `dropped` goes last: what it holds may unregister more on its way out.
}

bool Scheduler::isScheduled(const void* owner, const std::string& key) const {
    Owner* o = impl().find(owner);
    return o && std::any_of(o->timers.begin(), o->timers.end(), [&](Timer* t) { return t->key == key; });
}

void Scheduler::scheduleUpdate(const void* owner, int priority, Callback callback, bool paused) {
    Impl& s = impl();
    Owner& o = s.ownerFor(owner, paused);
    Callback dropped;
    if (o.update) dropped = Impl::kill(*o.update);
    auto update = std::make_unique<Update>(
        Update{.owner = &o, .priority = priority, .arrival = ++s.arrivals, .callback = std::move(callback)});
    o.update = update.get();
    auto place = std::upper_bound(s.updates.begin(), s.updates.end(), priority,
                                  [](int p, const auto& u) { return p < u->priority; });
    // A new entry is fresh and skipped by the running loop, so inserting is safe only when no loop runs: the loop
    // walks by index. During an update it goes to the end and the sweep puts it in its place.
    if (s.updating) {
        s.updates.push_back(std::move(update));
        s.swept = false;
    } else {
        s.updates.insert(place, std::move(update));
    }
    if (dropped) s.swept = false;
}

void Scheduler::unscheduleUpdate(const void* owner) {
    Impl& s = impl();
    Owner* o = s.find(owner);
    if (!o || !o->update) return;
    Callback dropped = Impl::kill(*o->update);
    o->update = nullptr;
    s.swept = false;
    s.forgetIfEmpty(*o);
}

void Scheduler::unscheduleAll(const void* owner) {
    Impl& s = impl();
    Owner* o = s.find(owner);
    if (!o) return;
    std::vector<Callback> dropped;
    for (Timer* t : o->timers) dropped.push_back(Impl::kill(*t));
    if (o->update) dropped.push_back(Impl::kill(*o->update));
    s.owners.erase(owner);
    s.swept = false;
}

void Scheduler::pause(const void* owner) {
    if (Owner* o = impl().find(owner)) o->paused = true;
}

void Scheduler::resume(const void* owner) {
    if (Owner* o = impl().find(owner)) o->paused = false;
}

bool Scheduler::isPaused(const void* owner) const {
    Owner* o = impl().find(owner);
    return o && o->paused;
}

void Scheduler::update(float dt) {
    Impl& s = impl();
    if (s.updating) {
        logWarning("a scheduler can't be ticked from its own callbacks");
        return;
    }
    // A callback may release the last reference to this scheduler (a service closing its own clock).
    Ref<Scheduler> keep(this);
    s.updating = true;
    dt *= s.timeScale;
    for (auto& u : s.updates) u->fresh = false;
    for (auto& t : s.timers) t->fresh = false;

    // Updates first. Entries are reached by index, since callbacks may append; appended ones are fresh.
    for (std::size_t i = 0; i < s.updates.size(); ++i) {
        Update* u = s.updates[i].get();
        if (u->dead || u->fresh || u->owner->paused) continue;
        Callback callback = std::move(u->callback);
        callback(dt);
        if (!u->dead) u->callback = std::move(callback);
    }

    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        Timer* t = s.timers[i].get();
        if (t->dead || t->fresh || t->owner->paused) continue;
        t->elapsed += dt;
        const float due = t->first && t->delay > 0 ? t->delay : t->interval;
        if (t->elapsed < due) continue;
        const float elapsed = t->elapsed;
        t->elapsed = 0;
        t->first = false;
        const bool last = t->remaining == 0;
        if (!last && t->remaining != kRepeatForever) --t->remaining;
        t->finishing = last;
        Callback callback = std::move(t->callback);
        callback(elapsed);
        if (t->dead) continue;
        t->finishing = false;
        if (std::exchange(t->rearmed, false)) continue;  // it holds its new callback and runs again
        t->callback = std::move(callback);
        if (last) {
            // Its run is over; the owner's other timers stay.
            Owner* o = t->owner;
            std::erase(o->timers, t);
            Callback dropped = Impl::kill(*t);
            s.swept = false;
            s.forgetIfEmpty(*o);
        }
    }

    if (!s.swept) {
        std::erase_if(s.timers, [](const auto& t) { return t->dead; });
        std::erase_if(s.updates, [](const auto& u) { return u->dead; });
        std::stable_sort(s.updates.begin(), s.updates.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->arrival < b->arrival;
        });
        s.swept = true;
    }
    s.updating = false;
}

}  // namespace engine
