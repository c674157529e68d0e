#pragma once
// Builders that let animation read like its description:
//
//     frame->runAction(together(fadeTo(d, 200), sequence(scaleTo(0.6f * d, 1.1f * s), scaleTo(0.4f * d, s))));
//
// Each returns a new autoreleased action; running it on a node keeps it. Durations are in seconds, angles in
// degrees clockwise, opacity 0 to 255.
#include <functional>
#include <vector>

#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/TweenActions.h"

namespace engine {

MoveTo* moveTo(float duration, Vec2 position);
MoveBy* moveBy(float duration, Vec2 delta);
// Control points and end in the parent's space, or relative to the start for bezierBy.
BezierTo* bezierTo(float duration, Vec2 control1, Vec2 control2, Vec2 end);
BezierBy* bezierBy(float duration, Vec2 control1, Vec2 control2, Vec2 end);
ScaleTo* scaleTo(float duration, float scale);
ScaleTo* scaleTo(float duration, float scaleX, float scaleY);
ScaleBy* scaleBy(float duration, float factor);
ScaleBy* scaleBy(float duration, float factorX, float factorY);
RotateTo* rotateTo(float duration, float degrees);
RotateBy* rotateBy(float duration, float degrees);
FadeTo* fadeTo(float duration, std::uint8_t opacity);
// From the opacity the node has when it starts, to 255 or to 0.
FadeTo* fadeIn(float duration);
FadeTo* fadeOut(float duration);
TintTo* tintTo(float duration, Color3B color);
TintBy* tintBy(float duration, int red, int green, int blue);
Blink* blink(float duration, int times);
Show* show();
Hide* hide();
ToggleVisibility* toggleVisibility();
Place* place(Vec2 position);
OrbitCamera* orbit(float duration, float radius, float deltaRadius, float zenith, float deltaZenith, float azimuth,
                   float deltaAzimuth);

EaseIn* easeIn(FiniteAction* action, float rate);
EaseOut* easeOut(FiniteAction* action, float rate);
EaseInOut* easeInOut(FiniteAction* action, float rate);
ElasticOut* elasticOut(FiniteAction* action, float period = ElasticOut::kDefaultPeriod);

Sequence* sequence(std::vector<FiniteAction*> actions);
Spawn* together(std::vector<FiniteAction*> actions);
template <class... Actions>
Sequence* sequence(FiniteAction* first, Actions*... rest) {
    return sequence(std::vector<FiniteAction*>{first, rest...});
}
template <class... Actions>
Spawn* together(FiniteAction* first, Actions*... rest) {
    return together(std::vector<FiniteAction*>{first, rest...});
}
Repeat* repeat(FiniteAction* action, unsigned times);
RepeatForever* repeatForever(FiniteAction* action);
Delay* delay(float duration);

CallFunc* call(std::function<void()> function);
CallFunc* call(std::function<void(Node*)> function);
RemoveSelf* removeSelf();

// A number of one's own from `from` to `to`; and the percentage of a node that implements HasPercentage.
Tween* tween(float duration, float from, float to, Tween::Setter setter);
ProgressTo* progressTo(float duration, float percentage);
ProgressFromTo* progressFromTo(float duration, float from, float to);

}  // namespace engine
