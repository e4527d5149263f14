/*
 * Swaps the hint line between two texts: Start() keeps the scene's own text, and OnAfterFrame()
 * shows AtVehicle while the hub has an active get-in button and the kept text otherwise.
 */
#include "game/player/GetInHint.h"

#include "game/player/Controllers.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {

bool AnyGetInButtonShown() {
  const Controllers* hub = Controllers::Instance.Get();
  if (!hub) return false;
  for (const ControllerObjects& kind : hub->Controller)
    if (const engine::SceneObject* button = kind.GetInButton.Get(); button && button->IsActiveInHierarchy()) return true;
  return false;
}

}  // namespace

void GetInHint::Start() {
  // Must happen before OnAfterFrame() first overwrites the text, or the original wording is lost.
  if (engine::Text* text = Require(Hint, *this, "Hint")) away_ = text->text;
}

void GetInHint::OnAfterFrame() {
  engine::Text* text = Hint.Get();
  if (!text) return;  // reported at start
  const std::string& wanted = AnyGetInButtonShown() ? AtVehicle : away_;
  // Writes only on a change, not on each frame.
  if (text->text != wanted) text->text = wanted;
}

void GetInHint::Describe(engine::TypeBuilder<GetInHint>& t) {
  t.Field("Hint", &GetInHint::Hint);
  t.Field("AtVehicle", &GetInHint::AtVehicle);
}
ENGINE_REGISTER_COMPONENT(GetInHint)

}  // namespace game
