#pragma once
// The level container: its children are the levels of the mode, child 0 being level 1.
// Scene events switch the current level's child and its countdown on and off.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelManager : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> SkipLevelButton;
  engine::Ref<engine::Text> LevelTextHeader;
  std::string LevelsMessage = "Level : ";
  bool TestLevel = false;
  int TestLevelNumber = 0;

  void LevelsHandler() {}
  void EnableSpecificLevel();
  void DisableSpecificLevel();
  void DisableAllLevels();
  void SetTimer(bool State);

  /// The child of `Constants::CurrentLevel`, or nullptr with one error line.
  engine::SceneObject* CurrentLevelChild() const;

  static void Describe(engine::TypeBuilder<LevelManager>& t);
};

}  // namespace game
