/*
 * Three independent scene hooks that keep no state and act on objects owned elsewhere: the quest
 * flag in Controllers, the death panel of GameManager and the current tank of Driver.
 */
#include "game/missions/QuestTriggers.h"

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/trace/Log.h"

namespace game {

// Checkpoints::OnEnable reads this flag: a run enabled while it is false shows its own
// instruction.
void QuestActiveHandler::OnEnable() { Controllers::IsQuestActive = false; }

void QuestActiveHandler::Describe(engine::TypeBuilder<QuestActiveHandler>& /*t*/) {}
ENGINE_REGISTER_COMPONENT(QuestActiveHandler)

void EnvEndCollider::OnEnterTrigger(engine::Collider& other) {
  // This tag is the only filter; any other collider that enters brings up the panel, whether or
  // not it belongs to the player.
  if (other.GetSceneObject().HasTag(Constants::EmptyTag)) return;
  GameManager* manager = GameManager::Instance.Get();
  // A missing manager and an unset panel both end as nullptr and share the error below.
  engine::SceneObject* panel = manager ? manager->DeathPanel.Get() : nullptr;
  if (panel) panel->SetActive(true);
  else engine::Log::Error("EnvEndCollider: no GameManager DeathPanel to show for " + other.GetTransform().Path());
}

void EnvEndCollider::Describe(engine::TypeBuilder<EnvEndCollider>& /*t*/) {}
ENGINE_REGISTER_COMPONENT(EnvEndCollider)

void PlayerNewCollider::OnEnterTrigger(engine::Collider& other) {
  const engine::SceneObject& hull = other.GetSceneObject();
  if (!hull.HasTag(Constants::PlayerTankTag)) return;
  Driver* driver = Driver::Instance.Get();
  // The tag sits on the hull, while Driver is given the object directly above it, so the hull must
  // be a direct child of the tank.
  engine::Transform* tank = hull.GetTransform().GetParent();
  if (!driver || !tank) {
    engine::Log::Error("PlayerNewCollider: " + hull.GetTransform().Path() +
                       (driver ? " has no tank above it" : ": Driver is not initialized"));
    return;
  }
  driver->currentTank = &tank->GetSceneObject();
}

void PlayerNewCollider::Describe(engine::TypeBuilder<PlayerNewCollider>& /*t*/) {}
ENGINE_REGISTER_COMPONENT(PlayerNewCollider)

}  // namespace game
