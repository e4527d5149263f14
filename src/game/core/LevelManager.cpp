/*
 * Switches levels by treating the container's children as an array indexed by
 * Constants::CurrentLevel. The index is read anew on every call, so changing it between an enable
 * and a disable would act on two different children.
 */
#include "game/core/LevelManager.h"

#include "game/core/Constants.h"
#include "game/core/TimeManager.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/UiText.h"

namespace game {

// The index is zero-based: CurrentLevel 2 picks the third child, which is level 3.
engine::SceneObject* LevelManager::CurrentLevelChild() const {
  // GetChild reports an index outside the container
  engine::Transform* child = GetTransform().GetChild(Constants::CurrentLevel);
  return child ? &child->GetSceneObject() : nullptr;
}

void LevelManager::EnableSpecificLevel() {
  // No message is needed for null here, since the lookup has already reported it.
  if (engine::SceneObject* level = CurrentLevelChild()) level->SetActive(true);
}

void LevelManager::DisableSpecificLevel() {
  if (engine::SceneObject* level = CurrentLevelChild()) level->SetActive(false);
}

void LevelManager::DisableAllLevels() {
  for (engine::Transform* child : GetTransform().Children()) {
    engine::SceneObject& level = child->GetSceneObject();
    // Levels that are already off are left alone, so SetActive is called only where the state
    // changes.
    if (level.IsActiveSelf()) level.SetActive(false);
  }
}

void LevelManager::SetTimer(bool State) {
  engine::SceneObject* level = CurrentLevelChild();
  if (!level) return;
  // Only the flag is set; the time on the clock is not touched, and a level without a countdown is
  // skipped silently.
  if (auto* timer = level->Get<TimeManager>()) timer->TimerOn = State;
}

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
  t.Field("SkipLevelButton", &LevelManager::SkipLevelButton);
  t.Field("LevelTextHeader", &LevelManager::LevelTextHeader);
  t.Field("LevelsMessage", &LevelManager::LevelsMessage);
  t.Field("TestLevel", &LevelManager::TestLevel);
  t.Field("TestLevelNumber", &LevelManager::TestLevelNumber);
  t.Operation("LevelsHandler", &LevelManager::LevelsHandler);
  t.Operation("EnableSpecificLevel", &LevelManager::EnableSpecificLevel);
  t.Operation("DisableSpecificLevel", &LevelManager::DisableSpecificLevel);
  t.Operation("DisableAllLevels", &LevelManager::DisableAllLevels);
  t.Operation("SetTimer", &LevelManager::SetTimer);
}
ENGINE_REGISTER_COMPONENT(LevelManager)

}  // namespace game
