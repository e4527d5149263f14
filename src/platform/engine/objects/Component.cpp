/*
 * Connects components to their owner and to the current world. Behaviours keep their own flags,
 * but routines and reactions to enabling are passed on to the world. A delayed call is itself a
 * small routine, so it stops by the same rules as the others.
 */
#include "platform/engine/objects/Component.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::TypeName() const {
  static const std::string unregistered;
  return type_ ? type_->name : unregistered;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the world is told, so the world sees the new value.
  enabled_ = enabled;
  World::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsRunning() const { return running_; }

RoutineId Behaviour::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopRoutine(RoutineId id) { World::Current().StopRoutine(id); }

void Behaviour::StopAllRoutines() { World::Current().StopRoutinesOf(*this); }

namespace {
// Both parameters are taken by value so that they live in the coroutine frame across the wait; a
// reference could dangle by then.
Routine CallAfter(double seconds, std::function<void()> action) {
  co_await WaitSeconds(seconds);
  action();
}
}  // namespace

void Behaviour::CallLater(std::function<void()> action, float seconds) { StartRoutine(CallAfter(seconds, std::move(action))); }

}  // namespace engine
