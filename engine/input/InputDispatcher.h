#pragma once
// Hands touches, the back key and the accelerometer to what listens. Menus come first, the newest first, and
// swallow a touch that hits a visible, enabled item; layers with touches on get the rest as sets. Listeners may
// be switched on or off while input is being delivered.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

// One finger at a time; a listener that claims a touch in touchBegan gets its moves and end.
class TouchClaimer {
public:
    virtual ~TouchClaimer() = default;
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch* touch) { touchEnded(touch); }
};

// All fingers of one event as a set.
class TouchSetListener {
public:
    virtual ~TouchSetListener() = default;
    virtual void touchesBegan(const std::vector<Touch*>&) {}
    virtual void touchesMoved(const std::vector<Touch*>&) {}
    virtual void touchesEnded(const std::vector<Touch*>&) {}
    virtual void touchesCancelled(const std::vector<Touch*>& touches) { touchesEnded(touches); }
};

class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class AccelerationListener {
public:
    virtual ~AccelerationListener() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

class InputDispatcher {
public:
    static InputDispatcher& shared();

    // Claimers with a lower priority come first; equal priorities newest first. Menus use kMenuPriority.
    static constexpr int kMenuPriority = -128;
    void addClaimer(TouchClaimer* claimer, int priority, bool swallows, Node* owner = nullptr);
    void addSetListener(TouchSetListener* listener, Node* owner = nullptr);
    void addKeyListener(KeyListener* listener);
    void addAccelerationListener(AccelerationListener* listener);
    void remove(const void* listener);

    enum class Phase { Began, Moved, Ended, Cancelled };
    // Points in design space. Ids outside 0..9 are ignored.
    void dispatchTouches(Phase phase, const std::vector<std::pair<int, Vec2>>& fingers);
    bool dispatchBack();
    bool dispatchMenu();
    void dispatchAcceleration(const Acceleration& acceleration);

    // Off during scene transitions.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Ends every finger that is down (a new scene, the background).
    void cancelAll();

private:
    struct Claimer {
        TouchClaimer* listener;
        int priority;
        bool swallows;
        std::uint64_t order;
    };
    struct SetListener {
        TouchSetListener* listener;
        std::uint64_t order;
    };
    struct Finger {
        Ref<Touch> touch;
        std::vector<TouchClaimer*> claimedBy;
        bool down = false;
    };

    bool claimerAlive(const TouchClaimer* claimer) const;
    bool setListenerAlive(const TouchSetListener* listener) const;

    std::vector<Claimer> claimers_;
    std::vector<SetListener> setListeners_;
    std::vector<KeyListener*> keyListeners_;
    std::vector<AccelerationListener*> accelerationListeners_;
    Finger fingers_[10];
    std::uint64_t order_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
