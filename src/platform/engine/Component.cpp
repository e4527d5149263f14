/*
 * Passes a behaviour's requests to the current world, which runs the routines and acts on the
 * enabled flag.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::TypeName() const {
  // Outlives the call, as the result is returned by reference.
  static const std::string unregistered;
  return type_ ? type_->name : unregistered;
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored first, so the world finds the new value when told.
  enabled_ = enabled;
  World::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const { return running_; }

RoutineId Behaviour::StartCoroutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }

void Behaviour::StopCoroutine(RoutineId id) { World::Current().StopRoutine(id); }

void Behaviour::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }

namespace {
// Both parameters are values because the coroutine keeps its own copies; references would dangle
// once Invoke() has returned.
Routine CallAfter(double seconds, std::function<void()> action) {
  co_await WaitForSeconds(seconds);
  action();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> action, float seconds) { StartCoroutine(CallAfter(seconds, std::move(action))); }

}  // namespace engine
