#include "engine/scene/transitions/FadeTransition.h"

#include <cmath>

namespace engine {

FadeTransition* FadeTransition::create(float duration, Scene* scene, Color3B color) {
    auto* transition = make<FadeTransition>();
    if (!transition->initWith(duration, scene, color)) return nullptr;
    return transition;
}

bool FadeTransition::initWith(float duration, Scene* scene, Color3B color) {
    if (!TransitionScene::initWith(duration, scene)) return false;
    cover_ = ColorLayer::create(Color4B(color.r, color.g, color.b, 255));
    // Drawn after both scenes, which the transition draws as its own picture.
    addChild(cover_);
    return true;
}

void FadeTransition::show(float progress) {
    // The colour covers everything exactly at half time, where one scene gives way to the other.
    const bool firstHalf = progress < 0.5f;
    out_->setVisible(firstHalf);
    in_->setVisible(!firstHalf);
    const float cover = firstHalf ? 2 * progress : 2 - 2 * progress;
    cover_->setOpacity(static_cast<std::uint8_t>(std::lround(255 * cover)));
}

}  // namespace engine
