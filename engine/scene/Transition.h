#pragma once
// The base of scene transitions. It holds the incoming and outgoing scenes, runs for a duration and then hands
// the stack to the incoming scene. Nothing receives input meanwhile.
#include "engine/scene/Layer.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWith(float duration, Scene* incoming);
    Scene* incoming() const { return in_; }
    Scene* outgoing() const { return out_; }
    float duration() const { return duration_; }
    std::string screenName() const override { return {}; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer& renderer, const glm::mat4& transform) override;
    void visit(Renderer& renderer, const glm::mat4& parentTransform, bool parentDirty) override;

    // Subclasses start their actions here and call finish() at the end.
    virtual void start() {}
    void finish();
    // Which scene draws on top; most transitions draw the incoming scene over the outgoing one.
    virtual bool incomingOnTop() const { return true; }

protected:
    Ref<Scene> in_, out_;
    float duration_ = 0;
    bool finished_ = false;
    bool cleanupOutgoing_ = false;
};

}  // namespace engine
