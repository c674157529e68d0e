#pragma once
// Frame animations: a list of sprite frames shown one after another on a sprite, each for the same delay, a
// number of times over.
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Animation : public Object {
public:
    static Animation* create(const std::vector<SpriteFrame*>& frames = {}, float delayPerFrame = 0, unsigned loops = 1);
    // Frames from picture files, each the whole picture or, with a rectangle, that part of it. A missing picture
    // is left out (the texture cache logs it).
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerFrame, unsigned loops = 1);
    static Animation* createWithFiles(const std::vector<std::string>& files, Rect rect, float delayPerFrame,
                                      unsigned loops = 1);
    bool init() { return true; }

    void addFrame(SpriteFrame* frame);
    void addFrameWithFile(const std::string& file);
    void addFrameWithFile(const std::string& file, Rect rect);
    const std::vector<Ref<SpriteFrame>>& frames() const { return frames_; }

    float delayPerFrame() const { return delay_; }
    void setDelayPerFrame(float seconds) { delay_ = seconds; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Shows the sprite's own frame again when the animation ends or is stopped.
    bool restoresOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    // Every frame once per loop.
    float duration() const { return delay_ * static_cast<float>(frames_.size() * loops_); }

private:
    std::vector<Ref<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Shows an animation's frames on a sprite. Anything other than a sprite is left alone.
class Animate : public IntervalAction {
public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    bool init() { return animation_ != nullptr; }

    Animation* animation() const { return animation_; }

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    FiniteAction* clone() const override;
    // The frames in the opposite order.
    FiniteAction* reverse() const override;

private:
    void restore();

    Ref<Animation> animation_;
    Sprite* sprite_ = nullptr;  // the target, when it is a sprite
    Ref<SpriteFrame> original_;
    std::size_t shown_ = 0;
    bool showing_ = false;
};

}  // namespace engine
