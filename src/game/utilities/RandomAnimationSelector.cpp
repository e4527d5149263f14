/*
 * Looks the animator up afresh on each pick, draws an index into the override list, logs it and
 * hands that entry to the animator.
 */
#include "game/utilities/RandomAnimationSelector.h"

#include <string>

#include "game/utilities/SceneRefs.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void RandomAnimationSelector::Pick() {
  Anim = Get<engine::Animator>();
  engine::Animator* animator = Anim.Get();
  if (!animator) return;
  // Has to come before the draw: with no entries the upper bound would be -1 and no index could be
  // valid. An empty list is reported, whereas an object without an animator is passed over
  // silently.
  if (OverRiderController.empty()) return ReportMissing(*this, "an entry in OverRiderController");
  const int count = static_cast<int>(OverRiderController.size());
  const int index = engine::Random::Range(0, count - 1);
  engine::Log::Info("Index Value:" + std::to_string(index));
  animator->SetOverride(OverRiderController[static_cast<std::size_t>(index)]);
}

void RandomAnimationSelector::Describe(engine::TypeBuilder<RandomAnimationSelector>& t) {
  t.Field("OverRiderController", &RandomAnimationSelector::OverRiderController);
}
ENGINE_REGISTER_COMPONENT(RandomAnimationSelector)

}  // namespace game
