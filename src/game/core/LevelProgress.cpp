/*
 * Moves the player on through a mode: finishing a level raises a stored count, and playing on
 * advances the carried index and reloads the scene. The count is 1-based and the index zero-based,
 * which explains the + 1 in several places.
 */
#include "game/core/LevelProgress.h"

#include <algorithm>

#include "game/core/Constants.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneFlow.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace game {

int OpenLevels(int mode) { return std::max(1, engine::Prefs::GetInt(Constants::UnlockedLevelsKey(mode), 1)); }

bool LevelProgress::HasNextLevel() const {
  const LevelManager* levels = Levels.Get();
  // With 10 levels, index 8 gives 9 < 10 and has a next level; index 9 gives 10 < 10 and has none.
  return levels && Constants::CurrentLevel + 1 < levels->GetTransform().ChildCount();
}

void LevelProgress::UnlockNextLevel() {
  const std::string& key = Constants::UnlockedLevelsKey(Constants::CurrentMode);
  if (key.empty()) {
    engine::Log::Error("LevelProgress: mode " + std::to_string(Constants::CurrentMode) + " has no unlocked levels");
    return;
  }
  const LevelManager* levels = Levels.Get();
  if (!levels) {
    engine::Log::Error("LevelProgress: Levels is not assigned");
    return;
  }
  // level k (1-based) finished: k + 1 levels open, never more than the mode has
  const int finished = Constants::CurrentLevel + 1;
  // With 10 levels, index 3 means level 4 is finished and 5 are open; index 9 would give 11 and is
  // held at 10.
  const int unlocked = std::min(finished + 1, levels->GetTransform().ChildCount());
  // Only ever raised, so replaying an early level does not lock later ones.
  if (engine::Prefs::GetInt(key, 1) < unlocked) engine::Prefs::SetInt(key, unlocked);
  if (engine::SceneObject* button = NextLevelButton.Get()) button->SetActive(HasNextLevel());
}

void LevelProgress::PlayNextLevel() {
  if (!HasNextLevel()) {
    engine::Log::Error("LevelProgress: there is no level after level " + std::to_string(Constants::CurrentLevel + 1));
    return;
  }
  // Must change before the load, because the reloaded scene finds its level through this index.
  ++Constants::CurrentLevel;
  engine::Time::SetTimeScale(1.0f);
  LoadThroughLoadingScene(engine::Scenes::Active().name);
}

void LevelProgress::Describe(engine::TypeBuilder<LevelProgress>& t) {
  t.Field("Levels", &LevelProgress::Levels);
  t.Field("NextLevelButton", &LevelProgress::NextLevelButton);
  t.Operation("UnlockNextLevel", &LevelProgress::UnlockNextLevel);
  t.Operation("PlayNextLevel", &LevelProgress::PlayNextLevel);
}
ENGINE_REGISTER_COMPONENT(LevelProgress)

}  // namespace game
