/*
 * Puts the reason for an ending on the panel that the scene's GameManager holds for it. It only
 * writes the text and neither shows the panel nor ends the level.
 */
#include "game/core/EndReason.h"

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"

namespace game {

void EndReason::OnEnterTrigger(engine::Collider& other) {
  const engine::SceneObject& entering = other.GetSceneObject();
  // A "PoliceCar" entering counts for Death, since it is tagged, but not for LevelFail, which
  // wants "PoliceMan".
  const bool reacts = Ending == EndingPanel::Death ? !entering.HasTag(Constants::EmptyTag)
                                                   : entering.HasTag(Constants::PlayerPersonTag);
  if (!reacts) return;
  GameManager* manager = GameManager::Instance.Get();
  // Each lookup passes null on to the next, so the single test of text covers no manager, no
  // panel, no "Reason" child and no Text on it.
  engine::SceneObject* panel = !manager ? nullptr
                              : Ending == EndingPanel::Death ? manager->DeathPanel.Get()
                                                             : manager->LevelFailPanel.Get();
  engine::Transform* line = panel ? panel->GetTransform().Find("Reason") : nullptr;
  engine::Text* text = line ? line->GetSceneObject().Get<engine::Text>() : nullptr;
  if (!text) {
    engine::Log::Error("EndReason on " + GetTransform().Path() + ": the end panel has no Reason text for \"" + Reason + "\"");
    return;
  }
  text->text = Reason;
}

void EndReason::Describe(engine::TypeBuilder<EndReason>& t) {
  t.Field("Reason", &EndReason::Reason);
  t.Field("Ending", &EndReason::Ending);
}
ENGINE_REGISTER_COMPONENT(EndReason)

}  // namespace game
