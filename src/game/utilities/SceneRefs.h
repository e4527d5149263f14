#pragma once
// Checked use of the references a behaviour gets from its scene: a reference left empty in
// the scene, or one whose target is gone, is one error line naming the behaviour, its object
// and the field, and the caller carries on without it.
#include <string_view>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace game {

/// Writes `<Type> on "<object path>": <problem>` at error level.
void Report(const engine::Component& owner, std::string_view problem);
/// Report(owner, "<what> is missing").
void ReportMissing(const engine::Component& owner, std::string_view what);

/// The target of `ref`, or nullptr after reporting `field` as missing.
template <class T>
T* Require(const engine::Ref<T>& ref, const engine::Component& owner, std::string_view field) {
  if (T* target = ref.Get()) return target;
  ReportMissing(owner, field);
  return nullptr;
}

/// Switches the referenced object on or off; a missing one is reported as `field`.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active, const engine::Component& owner,
               std::string_view field);

}  // namespace game
