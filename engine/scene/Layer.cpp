/*
 * Gives scenes and layers the design size of the window and keeps a layer's input registrations in
 * step with its flags and its time on stage. The setters record their value and add a listener at
 * once only on a running layer; otherwise onEnter reads the flags and registers, and onExit and
 * the destructor take the layer out again. Coloured layers build one quad per draw from size, tint
 * and opacity, with separate corner colours once a gradient has been set.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return make<Scene>();
}

// The size is read once, here: a later change of the design resolution does not reach a scene
// through this code.
bool Scene::init() {
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    return true;
}

std::string Scene::screenName() const {
    // The first child that is a layer names the screen.
    for (Node* child : children())
        if (auto* layer = dynamic_cast<Layer*>(child)) return layer->screenName();
    return "Scene";
}

Layer* Layer::create() {
    return make<Layer>();
}

bool Layer::init() {
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::shared().winSize());
    return true;
}

Layer::~Layer() {
    unregisterAll();
}

// Takes the layer out of both touch lists before adding it to at most one, so a repeated call
// leaves no entry behind from the previous mode or priority.
void Layer::registerTouches() {
    auto& input = InputDispatcher::shared();
    input.remove(static_cast<TouchClaimer*>(this));
    input.remove(static_cast<TouchSetListener*>(this));
    if (!touchEnabled_ || !isRunning()) return;
    if (touchMode_ == TouchMode::OneByOne)
        input.addClaimer(this, touchPriority_, swallows_, this);
    else
        input.addSetListener(this, this);
}

// Keys and acceleration are added without a removal first, unlike touches, so this relies on
// unregisterAll having run in onExit since the last onEnter.
void Layer::registerAll() {
    registerTouches();
    auto& input = InputDispatcher::shared();
    if (keypadEnabled_) input.addKeyListener(this);
    if (accelerometerEnabled_) input.addAccelerationListener(this);
}

// Each interface lives at its own address inside the layer.
void Layer::unregisterAll() {
    auto& input = InputDispatcher::shared();
    input.remove(static_cast<TouchClaimer*>(this));
    input.remove(static_cast<TouchSetListener*>(this));
    input.remove(static_cast<KeyListener*>(this));
    input.remove(static_cast<AccelerationListener*>(this));
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    registerTouches();
}

void Layer::setTouchMode(TouchMode mode) {
    touchMode_ = mode;
    registerTouches();
}

// The priority is an argument of addClaimer, so a new value reaches the dispatcher by registering
// again.
void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    registerTouches();
}

void Layer::setSwallowsTouches(bool swallows) {
    swallows_ = swallows;
    registerTouches();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        InputDispatcher::shared().addKeyListener(this);
    else
        InputDispatcher::shared().remove(static_cast<KeyListener*>(this));
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (accelerometerEnabled_ == enabled) return;
    accelerometerEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        InputDispatcher::shared().addAccelerationListener(this);
    else
        InputDispatcher::shared().remove(static_cast<AccelerationListener*>(this));
}

void Layer::onEnter() {
    // The base goes first because registerTouches adds nothing while isRunning() is false.
    Node::onEnter();
    registerAll();
}

void Layer::onExit() {
    unregisterAll();
    Node::onExit();
}

ColorLayer* ColorLayer::create(Color4B color) {
    return create(color, Director::shared().winSize().width, Director::shared().winSize().height);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    ColorLayer* layer = make<ColorLayer>();
    if (!layer) return nullptr;
    layer->setContentSize({width, height});
    layer->setColor4(color);
    return layer;
}

bool ColorLayer::init() {
    if (!Layer::init()) return false;
    for (auto& corner : corners_) corner = {255, 255, 255, 255};
    return true;
}

// Alpha becomes the node's opacity. A gradient set earlier is switched off: its corner colours
// stay stored, but draw no longer reads them.
void ColorLayer::setColor4(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    gradient_ = false;
}

void ColorLayer::draw(Renderer& renderer, const glm::mat4& transform) {
    const Size size = contentSize();
    if (size.width <= 0 || size.height <= 0) return;
    const Color3B tint = displayedColor();
    const std::uint8_t opacity = displayedOpacity();
    Quad quad;
    const float xs[4] = {0, size.width, 0, size.width}, ys[4] = {0, 0, size.height, size.height};
    for (int i = 0; i < 4; ++i) {
        Color4B c = gradient_ ? corners_[i] : Color4B(255, 255, 255, 255);
        // The products are ints and the division cuts off the fraction: a corner red of 200 under
        // a tint of 128 gives 25600 / 255 = 100.
        Color3B rgb{static_cast<std::uint8_t>(c.r * tint.r / 255), static_cast<std::uint8_t>(c.g * tint.g / 255),
                    static_cast<std::uint8_t>(c.b * tint.b / 255)};
        glm::vec4 p = transform * glm::vec4(xs[i], ys[i], 0, 1);
        quad.corners[i] = makeVertex(p.x, p.y, p.z, rgb, static_cast<std::uint8_t>(c.a * opacity / 255), 0.5f, 0.5f);
    }
    renderer.drawQuad(0, quad, blend_);
}

GradientLayer* GradientLayer::create(Color4B start, Color4B end, Vec2 direction) {
    GradientLayer* layer = make<GradientLayer>();
    if (!layer) return nullptr;
    layer->setColors(start, end, direction);
    return layer;
}

void GradientLayer::setColors(Color4B start, Color4B end, Vec2 direction) {
    gradient_ = true;
    float length = direction.length();
    // A zero direction cannot be normalised and falls back to upwards, which avoids a division by
    // zero.
    Vec2 d = length > 0 ? direction / length : Vec2(0, 1);
    // Each corner takes the mix by how far along the direction it lies, from -1 to 1 over the layer.
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // This is the largest dot product a corner can have with d, so t covers exactly 0 to 1 at any
    // angle. For direction (1, 1), d is about (0.71, 0.71) and the extent 1.41: bottom left gets
    // 0, top right 1 and the other two 0.5.
    float extent = std::abs(d.x) + std::abs(d.y);
    for (int i = 0; i < 4; ++i) {
        float t = (corners[i].dot(d) / extent + 1) / 2;
        // b - a is an int and may be negative; adding 0.5 rounds to nearest, so 0 to 255 at t =
        // 0.5 gives 128.
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f); };
        corners_[i] = {mix(start.r, end.r), mix(start.g, end.g), mix(start.b, end.b), mix(start.a, end.a)};
    }
}

}  // namespace engine
