#pragma once
// Scenes and layers are window-sized, placed by their corner, and scale and turn about their centre.
#include "engine/input/InputDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The screen's class name for the host's tree; a scene that wraps a screen reports the screen's.
    virtual std::string screenName() const;
};

class Layer : public Node,
              public TouchClaimer,
              public TouchSetListener,
              public KeyListener,
              public AccelerationListener {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    enum class TouchMode { AllAtOnce, OneByOne };
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode touchMode() const { return touchMode_; }
    // One-by-one only: a lower priority hears first; a swallowing layer keeps what it claims.
    void setTouchPriority(int priority);
    void setSwallowsTouches(bool swallows);
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    bool touchBegan(Touch*) override { return false; }
    void didAccelerate(const Acceleration&) override {}

    void onEnter() override;
    void onExit() override;

    // For the host's tree: the class name of the screen.
    virtual std::string screenName() const { return "Layer"; }

private:
    void registerTouches();
    void registerAll();
    void unregisterAll();

    bool touchEnabled_ = false, keypadEnabled_ = false, accelerometerEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallows_ = true;
};

// A layer filled with one colour; gradients run from the start colour at the bottom to the end colour at the top
// unless told another way.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool init() override;
    void setColor4(Color4B color);
    void changeWidth(float width) { setContentSize({width, contentSize().height}); }
    void changeHeight(float height) { setContentSize({contentSize().width, height}); }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void draw(Renderer& renderer, const glm::mat4& transform) override;

protected:
    BlendFunc blend_ = BlendFunc::premultiplied();
    // Corner colours bottom left, bottom right, top left, top right (all the same for a plain layer).
    Color4B corners_[4];
    bool gradient_ = false;
};

class GradientLayer : public ColorLayer {
public:
    // `direction` points from start to end; the default is upwards.
    static GradientLayer* create(Color4B start, Color4B end, Vec2 direction = {0, 1});
    void setColors(Color4B start, Color4B end, Vec2 direction = {0, 1});
};

}  // namespace engine
