#pragma once
// The level selection screen: pick one of the two modes, then one of its levels.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelSelection : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> ModePanel;
  engine::Ref<engine::SceneObject> LevelSelectionPanel;

  /// Stores the mode before the level panel shows, so the locks there refresh for it.
  void SelectMode(int ModeNumber);
  /// `LevelNumber` counts from 1; the carried level is zero-based.
  void SelectLevel(int LevelNumber);
  void BackToMode();
  void BtnMainMenu();
  void Btn_MoreFun();

  static void Describe(engine::TypeBuilder<LevelSelection>& t);

 private:
  void StartGame();
};

}  // namespace game
