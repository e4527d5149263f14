/*
 * Turns a collider entering the trigger into the end of the level. OnEnterTrigger filters by tag,
 * fetches the shared GameManager and passes on the outcome set in ActionToPerform. The two
 * Describe functions list the fields of both components for the engine's type registry.
 */
#include "game/core/LevelStateHandler.h"

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/trace/Log.h"

namespace game {

void LevelStateHandler::OnEnterTrigger(engine::Collider& other) {
  // Tested first, so other colliders neither end the level nor log an error when there is no
  // GameManager.
  if (!other.GetSceneObject().HasTag(Constants::PlayerPersonTag)) return;
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) {
    engine::Log::Error("LevelStateHandler: there is no GameManager to end the level");
    return;
  }
  if (ActionToPerform == GameStateHandler::LevelFail) manager->GameOver();
  else if (ActionToPerform == GameStateHandler::LevelComplete) manager->LevelComplete();
}

void LevelStateHandler::Describe(engine::TypeBuilder<LevelStateHandler>& t) {
  t.Field("DetectTreasure", &LevelStateHandler::DetectTreasure);
  t.Field("ActionToPerform", &LevelStateHandler::ActionToPerform);
}
ENGINE_REGISTER_COMPONENT(LevelStateHandler)

void LevelInstructions::Describe(engine::TypeBuilder<LevelInstructions>& t) {
  t.Field("InstructionsMessage", &LevelInstructions::InstructionsMessage);
}
ENGINE_REGISTER_COMPONENT(LevelInstructions)

}  // namespace game
