/*
 * Writes the stored coin balance into a child's text whenever the component is enabled.
 */
#include "game/frontend/ShowPlayerPrefValues.h"

#include <string>

#include "game/core/Constants.h"
#include "game/core/StoredBalance.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/UiText.h"

namespace game {

void ShowPlayerPrefValues::OnEnable() {
  const engine::Transform& own = GetTransform();
  // Looked up again on each enable, so a replaced first child is picked up. The child count is
  // tested first because GetChild(0) is dereferenced; without a child the reference becomes null
  // and Require handles it.
  TextObject = own.ChildCount() > 0 ? own.GetChild(0)->GetSceneObject().Get<engine::Text>() : nullptr;
  if (engine::Text* label = Require(TextObject, *this, "a Text on the first child"))
    label->SetText(std::to_string(ReadStoredBalance(Constants::CoinsKey)));
}

void ShowPlayerPrefValues::Describe(engine::TypeBuilder<ShowPlayerPrefValues>& t) {
  t.Field("PlayerPrefKey", &ShowPlayerPrefValues::PlayerPrefKey);
}
ENGINE_REGISTER_COMPONENT(ShowPlayerPrefValues)

}  // namespace game
