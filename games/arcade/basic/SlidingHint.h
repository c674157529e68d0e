#pragma once
// The "get ready" picture of the basic games: it slides in from the left to the middle of the window, may blink
// a part of itself and darken the screen behind it, and slides out to the right when the player taps (or by
// itself after a while). Its tag is 1 while it is shown and -1 once it has been sent away.
#include <cstdint>
#include <functional>

#include "engine/scene/Sprite.h"

namespace engine {
class Node;
}

class SlidingHint {
public:
    static constexpr int kShown = 1, kGone = -1;

    struct Timing {
        float slide = 0.5f;      // each slide, seconds
        float easeRate = 2;      // the slide's ease rate
        float hideAfter = 0;     // above 0: the hint leaves by itself this long after it has arrived
        float blink = 5;         // each half of the blink
        std::uint8_t shade = 0;  // the darkening's opacity while the hint is shown
    };

    // The hint, its blinking child and the darkening behind it; the last two may be absent.
    void attach(engine::Sprite* hint, engine::Sprite* blink = nullptr, engine::Sprite* shade = nullptr);
    void setTiming(const Timing& timing) { timing_ = timing; }

    bool isShown() const { return hint_ && hint_->tag() == kShown; }
    // Slides the hint in over `layer`; `leaveByItself` runs when the hide-after time has passed.
    void show(engine::Node* layer, float windowWidth, float windowHeight, std::function<void()> leaveByItself);
    // Sends a shown hint away and runs `gone` once it has left; false when no hint was shown.
    bool hide(float windowWidth, float windowHeight, std::function<void()> gone);
    // Hidden at once, the next show starts over.
    void reset();

    engine::Sprite* hint() const { return hint_; }
    engine::Sprite* blink() const { return blink_; }
    engine::Sprite* shade() const { return shade_; }

private:
    engine::Sprite* hint_ = nullptr;
    engine::Sprite* blink_ = nullptr;
    engine::Sprite* shade_ = nullptr;
    Timing timing_;
};
