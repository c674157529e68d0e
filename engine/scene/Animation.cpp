/*
 * Builds lists of sprite frames and plays them on a sprite as an interval action. Animation holds
 * the frames and timing; Animate turns the progress from 0 to 1 into a frame index and changes the
 * sprite only when that index changes. startWithTarget has to run before update, since it finds
 * the sprite and remembers the frame to put back.
 */
#include "engine/scene/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    Animation* animation = make<Animation>();
    for (SpriteFrame* frame : frames) animation->addFrame(frame);
    animation->delay_ = delayPerFrame;
    animation->loops_ = loops;
    return animation;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerFrame, unsigned loops) {
    Animation* animation = create({}, delayPerFrame, loops);
    for (const std::string& file : files) animation->addFrameWithFile(file);
    return animation;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, Rect rect, float delayPerFrame,
                                      unsigned loops) {
    Animation* animation = create({}, delayPerFrame, loops);
    for (const std::string& file : files) animation->addFrameWithFile(file, rect);
    return animation;
}

void Animation::addFrame(SpriteFrame* frame) {
    // Null frames are dropped here, so every way of filling the list leaves it without nulls.
    if (frame) frames_.emplace_back(frame);
}

void Animation::addFrameWithFile(const std::string& file) {
    addFrame(SpriteFrame::create(file));
}

void Animation::addFrameWithFile(const std::string& file, Rect rect) {
    if (Texture* texture = TextureCache::shared().addImage(file)) addFrame(SpriteFrame::create(texture, rect));
}

Animate* Animate::create(Animation* animation) {
    return make<Animate>(animation);
}

// The length is read once, now; frames or delays changed later do not alter a running action. A
// null animation gets length 0 here and is then turned down by init.
Animate::Animate(Animation* animation) : IntervalAction(animation ? animation->duration() : 0), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Null for a target that is no sprite, which makes update and restore do nothing.
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = nullptr;
    if (sprite_ && animation_->restoresOriginalFrame()) original_ = sprite_->spriteFrame();
    // Forces the first update to set its frame, even if the index equals the one shown last in an
    // earlier run.
    showing_ = false;
}

void Animate::update(float progress) {
    const auto& frames = animation_->frames();
    if (!sprite_ || frames.empty()) return;
    // At the end the sprite's own frame takes the place of the last animation frame, if one was
    // remembered.
    if (progress >= 1 && original_) {
        restore();
        return;
    }
    // Which frame of which loop the progress falls in; the last frame holds at the very end.
    const double total = static_cast<double>(frames.size()) * std::max(1u, animation_->loops());
    // With 4 frames and 2 loops total is 8: progress 0.6 gives step 4, frame 0 of the second loop.
    // Progress 1 would give 8 and is held at 7, frame 3. Counting zero loops as one keeps the
    // upper bound from falling below 0.
    const auto step = static_cast<std::size_t>(std::clamp(std::floor(progress * total), 0.0, total - 1));
    const std::size_t index = step % frames.size();
    if (showing_ && index == shown_) return;
    sprite_->setSpriteFrame(frames[index]);
    shown_ = index;
    showing_ = true;
}

void Animate::restore() {
    if (sprite_ && original_) sprite_->setSpriteFrame(original_);
    showing_ = false;
}

void Animate::stop() {
    // Must come before sprite_ is cleared, as restore needs it.
    restore();
    sprite_ = nullptr;
    IntervalAction::stop();
}

FiniteAction* Animate::clone() const {
    // The copy shares the same Animation object but has its own playing state.
    return create(animation_);
}

FiniteAction* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->frames().rbegin(); it != animation_->frames().rend(); ++it) frames.push_back(*it);
    // A new Animation takes the reversed list, because the original may be shared with other
    // actions.
    Animation* reversed = Animation::create(frames, animation_->delayPerFrame(), animation_->loops());
    reversed->setRestoreOriginalFrame(animation_->restoresOriginalFrame());
    return create(reversed);
}

}  // namespace engine
