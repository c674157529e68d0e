/*
 * show() makes the window-sized texture when there is none and turns progress into its opacity;
 * draw() paints the outgoing scene, renders the incoming one into the texture afresh and lays that
 * on top. Without a texture, or once finished, draw() leaves the work to TransitionScene.
 */
#include "engine/scene/transitions/CrossFadeTransition.h"

#include <cmath>

namespace engine {

CrossFadeTransition* CrossFadeTransition::create(float duration, Scene* scene) {
    auto* transition = make<CrossFadeTransition>();
    if (!transition->initWith(duration, scene)) return nullptr;
    return transition;
}

void CrossFadeTransition::show(float progress) {
    if (!picture_) {
        picture_ = RenderTexture::createForWindow();
        if (picture_) picture_->setPosition(contentSize().width / 2, contentSize().height / 2);
    }
    // Still null if creation failed, and the next show() tries again. Progress 0.5 gives opacity
    // 128.
    if (picture_) picture_->sprite()->setOpacity(static_cast<std::uint8_t>(std::lround(255 * progress)));
}

void CrossFadeTransition::draw(Renderer& renderer, const glm::mat4& transform) {
    if (finished_ || !picture_) {
        TransitionScene::draw(renderer, transform);
        return;
    }
    out_->visit(renderer, transform, true);
    // On the window's black ground, as the incoming scene will show once it runs alone.
    picture_->beginWithClear(0, 0, 0, 1);
    picture_->renderNode(in_);
    picture_->end();
    picture_->visit(renderer, transform, true);
}

void CrossFadeTransition::onExit() {
    TimedTransition::onExit();
    picture_.reset();
}

}  // namespace engine
