/*
 * Routes each finger first to claimers, in priority order, and then hands the touches that nobody
 * swallowed to the set listeners as one group. A finger's claimers are recorded when it goes down,
 * and its later moves and end go to those alone. Listeners are held as raw pointers, so they must
 * be removed before they are destroyed. Callbacks may change the lists, so delivery walks copies
 * and checks that a listener is still registered before calling it.
 */
#include "engine/input/InputDispatcher.h"

#include <algorithm>

namespace engine {

InputDispatcher& InputDispatcher::shared() {
    static InputDispatcher* dispatcher = new InputDispatcher();  // never freed, like every engine service
    return *dispatcher;
}

void InputDispatcher::addClaimer(TouchClaimer* claimer, int priority, bool swallows, Node*) {
    // Adding again replaces the earlier entry: the claimer gets a new place in the order and loses
    // the fingers it had claimed.
    remove(claimer);
    claimers_.push_back({claimer, priority, swallows, ++order_});
    // Lower priority first; among equals the newest first.
    std::stable_sort(claimers_.begin(), claimers_.end(), [](const Claimer& a, const Claimer& b) {
        // With A at 0, then B at -128, then C at 0, the order is B, C, A.
        return a.priority != b.priority ? a.priority < b.priority : a.order > b.order;
    });
}

void InputDispatcher::addSetListener(TouchSetListener* listener, Node*) {
    remove(listener);
    setListeners_.push_back({listener, ++order_});
}

void InputDispatcher::addKeyListener(KeyListener* listener) {
    remove(listener);
    keyListeners_.push_back(listener);
}

void InputDispatcher::addAccelerationListener(AccelerationListener* listener) {
    remove(listener);
    accelerationListeners_.push_back(listener);
}

void InputDispatcher::remove(const void* listener) {
    // Compared by address: the same object may listen in several ways.
    std::erase_if(claimers_, [&](const Claimer& c) { return static_cast<const void*>(c.listener) == listener; });
    std::erase_if(setListeners_,
                  [&](const SetListener& s) { return static_cast<const void*>(s.listener) == listener; });
    std::erase_if(keyListeners_, [&](KeyListener* k) { return static_cast<const void*>(k) == listener; });
    std::erase_if(accelerationListeners_,
                  [&](AccelerationListener* a) { return static_cast<const void*>(a) == listener; });
    // Claims go as well, so a removed listener gets no further moves or end for a finger it had
    // taken.
    for (Finger& finger : fingers_)
        std::erase_if(finger.claimedBy, [&](TouchClaimer* c) { return static_cast<const void*>(c) == listener; });
}

bool InputDispatcher::claimerAlive(const TouchClaimer* claimer) const {
    return std::any_of(claimers_.begin(), claimers_.end(), [&](const Claimer& c) { return c.listener == claimer; });
}

bool InputDispatcher::setListenerAlive(const TouchSetListener* listener) const {
    return std::any_of(setListeners_.begin(), setListeners_.end(),
                       [&](const SetListener& s) { return s.listener == listener; });
}

void InputDispatcher::dispatchTouches(Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
    if (!enabled_) return;
    std::vector<Touch*> unclaimed;
    // Keeps the touches alive until the set listeners are done: `unclaimed` holds raw pointers,
    // and a callback that dispatches input itself may replace finger.touch.
    std::vector<Ref<Touch>> keep;
    for (auto [id, location] : points) {
        if (id < 0 || id > 9) continue;
        Finger& finger = fingers_[id];
        if (phase == Phase::Began) {
            if (finger.down) continue;  // a finger is down only once
            finger.touch = make<Touch>();
            finger.touch->begin(id, location);
            finger.down = true;
            finger.claimedBy.clear();
        } else {
            // A move or end without a begin that was accepted is dropped, so claimers don't see a
            // touch they were never offered.
            if (!finger.down) continue;
            finger.touch->moveTo(location);
        }
        Ref<Touch> touch = finger.touch;
        keep.push_back(touch);
        bool swallowed = false;

        if (phase == Phase::Began) {
            // A copy: a claimer may add or remove listeners, its own included.
            std::vector<Claimer> order = claimers_;
            for (const Claimer& c : order) {
                if (!claimerAlive(c.listener)) continue;
                if (c.listener->touchBegan(touch)) {
                    finger.claimedBy.push_back(c.listener);
                    // A claimer that doesn't swallow leaves the touch open to those after it, so
                    // one finger may have several claimers.
                    if (c.swallows) {
                        swallowed = true;
                        break;
                    }
                }
            }
        } else {
            std::vector<TouchClaimer*> claimed = finger.claimedBy;
            for (TouchClaimer* listener : claimed) {
                if (!claimerAlive(listener)) continue;
                switch (phase) {
                    case Phase::Moved: listener->touchMoved(touch); break;
                    case Phase::Ended: listener->touchEnded(touch); break;
                    case Phase::Cancelled: listener->touchCancelled(touch); break;
                    default: break;
                }
                auto found = std::find_if(claimers_.begin(), claimers_.end(),
                                          [&](const Claimer& c) { return c.listener == listener; });
                // Looked up again because the callback may have changed the list. A finger held by
                // a registered claimer that swallows is withheld from the set listeners, which
                // weren't given its start either.
                if (found != claimers_.end() && found->swallows) swallowed = true;
            }
        }
        if (phase == Phase::Ended || phase == Phase::Cancelled) {
            finger.down = false;
            finger.claimedBy.clear();
        }
        if (!swallowed) unclaimed.push_back(touch);
    }
    if (unclaimed.empty()) return;
    // Set listeners have no priority: they are called in the order in which they were added.
    std::vector<SetListener> listeners = setListeners_;
    for (const SetListener& s : listeners) {
        if (!setListenerAlive(s.listener)) continue;
        switch (phase) {
            case Phase::Began: s.listener->touchesBegan(unclaimed); break;
            case Phase::Moved: s.listener->touchesMoved(unclaimed); break;
            case Phase::Ended: s.listener->touchesEnded(unclaimed); break;
            case Phase::Cancelled: s.listener->touchesCancelled(unclaimed); break;
        }
    }
}

bool InputDispatcher::dispatchBack() {
    if (!enabled_ || keyListeners_.empty()) return false;
    // Only the listener added last hears the key, and the result is true whatever it does with it.
    // Once it is removed, the one before it takes over.
    keyListeners_.back()->keyBackClicked();
    return true;
}

bool InputDispatcher::dispatchMenu() {
    if (!enabled_ || keyListeners_.empty()) return false;
    keyListeners_.back()->keyMenuClicked();
    return true;
}

void InputDispatcher::dispatchAcceleration(const Acceleration& acceleration) {
    std::vector<AccelerationListener*> listeners = accelerationListeners_;
    for (AccelerationListener* listener : listeners)
        if (std::find(accelerationListeners_.begin(), accelerationListeners_.end(), listener) !=
            accelerationListeners_.end())
            listener->didAccelerate(acceleration);
}

void InputDispatcher::cancelAll() {
    std::vector<std::pair<int, Vec2>> down;
    // Each finger is cancelled where it was last seen. Moving it to its own location makes
    // previousLocation() equal to location(), so delta() is zero.
    for (int id = 0; id < 10; ++id)
        if (fingers_[id].down) down.emplace_back(id, fingers_[id].touch->location());
    if (down.empty()) return;
    bool was = enabled_;
    // dispatchTouches returns at once when input is off, which would leave fingers down and
    // claimed. The earlier setting is put back afterwards.
    enabled_ = true;
    dispatchTouches(Phase::Cancelled, down);
    enabled_ = was;
}

}  // namespace engine
