#pragma once
// The locks of the level buttons, following the stored unlock count of the current mode,
// each level's record on its button, and the pages the level buttons are spread over.
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Button;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelsLocksHandler : public engine::Behaviour {
 public:
  /// Lock overlay of each level button; index 0 is level 1.
  std::vector<engine::Ref<engine::SceneObject>> Locks;
  /// Same indexing as `Locks`, at least as many entries.
  std::vector<engine::Ref<engine::Button>> LevelButtons;
  /// Same indexing as `Locks`: each level's best time and stars, empty before a finish.
  std::vector<engine::Ref<engine::Text>> Records;
  /// Pages of level buttons, numbered from 1.
  std::vector<engine::Ref<engine::SceneObject>> LevelScreens;

  void OnEnable() override;
  /// Shows page `ScreenNumber` (from 1) and hides the others; 0 hides them all.
  void ShowLevelScreen(int ScreenNumber);

  static void Describe(engine::TypeBuilder<LevelsLocksHandler>& t);

 private:
  void RefreshLocks();

  int UnlockedLevels = 0;
};

}  // namespace game
