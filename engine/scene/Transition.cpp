#include "engine/scene/Transition.h"

#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

bool TransitionScene::initWith(float duration, Scene* incoming) {
    if (!Scene::init() || !incoming) return false;
    duration_ = duration;
    in_ = incoming;
    out_ = Director::shared().runningScene();
    if (!out_) {
        // Nothing to hand over from: an empty scene stands in.
        out_ = Scene::create();
        out_->onEnter();
    }
    return out_ != in_;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // A transition is made before it is pushed or replaced, so only now does the director know which it is.
    cleanupOutgoing_ = Director::shared().isSendCleanupToScene();
    InputDispatcher::shared().cancelAll();
    InputDispatcher::shared().setEnabled(false);
    out_->onExitTransitionDidStart();
    in_->onEnter();
    start();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    in_->setVisible(true);
    in_->setPosition(0, 0);
    in_->setScale(1);
    in_->setRotation(0);
    in_->setOrbitView({});
    out_->setVisible(false);
    out_->setPosition(0, 0);
    out_->setScale(1);
    out_->setRotation(0);
    out_->setOrbitView({});
    // The director swaps in the incoming scene at the next frame without entering it again.
    Director::shared().replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    InputDispatcher::shared().setEnabled(true);
    out_->onExit();
    if (cleanupOutgoing_) out_->cleanup();
    in_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
}

void TransitionScene::draw(Renderer& renderer, const glm::mat4& transform) {
    Scene::draw(renderer, transform);
    Scene* first = incomingOnTop() ? out_.get() : in_.get();
    Scene* second = incomingOnTop() ? in_.get() : out_.get();
    first->visit(renderer, transform, true);
    second->visit(renderer, transform, true);
}

void TransitionScene::visit(Renderer& renderer, const glm::mat4& parentTransform, bool parentDirty) {
    Scene::visit(renderer, parentTransform, parentDirty);
}

}  // namespace engine
