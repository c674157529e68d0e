#pragma once
// What nodes use when they were given nothing of their own: the director's scheduler and action manager, and
// the projection's viewing distance. The director sets them; tests without a director get fresh ones.
namespace engine {
class Scheduler;
class ActionManager;
}  // namespace engine

namespace engine::defaults {

Scheduler& scheduler();
ActionManager& actionManager();
bool hasScheduler();
bool hasActionManager();
// The distance from the eye to the z = 0 plane at which one point is one point on screen.
float viewDistance();
void setViewDistance(float distance);

}  // namespace engine::defaults
