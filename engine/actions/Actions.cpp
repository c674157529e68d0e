/*
 * Builds action objects from plain arguments through make<>(), without touching a node or starting
 * anything. Calls nest: the inner actions are built first and handed to the wrapper, so a whole
 * animation is one expression. Sequence, Spawn, Repeat and the eases work out their own duration
 * from their parts on construction, while fades, tints and moves read the node's starting values
 * later, when they start.
 */
#include "engine/actions/Actions.h"

namespace engine {

MoveTo* moveTo(float duration, Vec2 position) {
    return make<MoveTo>(duration, position);
}
MoveBy* moveBy(float duration, Vec2 delta) {
    return make<MoveBy>(duration, delta);
}
BezierTo* bezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    return make<BezierTo>(duration, control1, control2, end);
}
BezierBy* bezierBy(float duration, Vec2 control1, Vec2 control2, Vec2 end) {
    return make<BezierBy>(duration, control1, control2, end);
}
ScaleTo* scaleTo(float duration, float scale) {
    return make<ScaleTo>(duration, scale, scale);
}
ScaleTo* scaleTo(float duration, float scaleX, float scaleY) {
    return make<ScaleTo>(duration, scaleX, scaleY);
}
ScaleBy* scaleBy(float duration, float factor) {
    return make<ScaleBy>(duration, factor, factor);
}
ScaleBy* scaleBy(float duration, float factorX, float factorY) {
    return make<ScaleBy>(duration, factorX, factorY);
}
RotateTo* rotateTo(float duration, float degrees) {
    return make<RotateTo>(duration, degrees);
}
RotateBy* rotateBy(float duration, float degrees) {
    return make<RotateBy>(duration, degrees);
}
FadeTo* fadeTo(float duration, std::uint8_t opacity) {
    return make<FadeTo>(duration, opacity);
}
FadeTo* fadeIn(float duration) {
    return make<FadeTo>(duration, 255);
}
// The start is read from the node, so a fade out that interrupts a half-done fade in at opacity
// 128 goes on from 128 without a jump.
FadeTo* fadeOut(float duration) {
    return make<FadeTo>(duration, 0);
}
TintTo* tintTo(float duration, Color3B color) {
    return make<TintTo>(duration, color);
}
// The deltas are int so that they can be negative: -40 darkens a channel of 100 to 60.
TintBy* tintBy(float duration, int red, int green, int blue) {
    return make<TintBy>(duration, red, green, blue);
}
// The duration covers the whole run: blink(2, 4) gives four cycles of 0.5 s, each 0.25 s hidden
// and 0.25 s shown. A count below 1 is taken as 1.
Blink* blink(float duration, int times) {
    return make<Blink>(duration, times);
}
Show* show() {
    return make<Show>();
}
Hide* hide() {
    return make<Hide>();
}
ToggleVisibility* toggleVisibility() {
    return make<ToggleVisibility>();
}
Place* place(Vec2 position) {
    return make<Place>(position);
}
OrbitCamera* orbit(float duration, float radius, float deltaRadius, float zenith, float deltaZenith, float azimuth,
                   float deltaAzimuth) {
    return make<OrbitCamera>(duration, radius, deltaRadius, zenith, deltaZenith, azimuth, deltaAzimuth);
}

// With a rate of 2, the wrapped action is at 0.25 when half the time has gone.
EaseIn* easeIn(FiniteAction* action, float rate) {
    return make<EaseIn>(action, rate);
}
EaseOut* easeOut(FiniteAction* action, float rate) {
    return make<EaseOut>(action, rate);
}
EaseInOut* easeInOut(FiniteAction* action, float rate) {
    return make<EaseInOut>(action, rate);
}
ElasticOut* elasticOut(FiniteAction* action, float period) {
    return make<ElasticOut>(action, period);
}

// Null entries are dropped by the constructor, so an optional step can be passed as nullptr.
Sequence* sequence(std::vector<FiniteAction*> actions) {
    return make<Sequence>(std::move(actions));
}
Spawn* together(std::vector<FiniteAction*> actions) {
    return make<Spawn>(std::move(actions));
}
Repeat* repeat(FiniteAction* action, unsigned times) {
    return make<Repeat>(action, times);
}
// The result is not a FiniteAction, so it cannot be a part of a sequence, a spawn or an ease; it
// has no end for them to wait for.
RepeatForever* repeatForever(FiniteAction* action) {
    return make<RepeatForever>(action);
}
Delay* delay(float duration) {
    return make<Delay>(duration);
}

CallFunc* call(std::function<void()> function) {
    return make<CallFunc>([function = std::move(function)](Node*) {
        // The check has to be made here: the wrapping lambda is itself a non-empty function, so
        // CallFunc's own test for an empty one passes, and calling an empty std::function throws.
        if (function) function();
    });
}
CallFunc* call(std::function<void(Node*)> function) {
    return make<CallFunc>(std::move(function));
}
RemoveSelf* removeSelf() {
    return make<RemoveSelf>();
}

Tween* tween(float duration, float from, float to, Tween::Setter setter) {
    return make<Tween>(duration, from, to, std::move(setter));
}
ProgressTo* progressTo(float duration, float percentage) {
    return make<ProgressTo>(duration, percentage);
}
ProgressFromTo* progressFromTo(float duration, float from, float to) {
    return make<ProgressFromTo>(duration, from, to);
}

}  // namespace engine
