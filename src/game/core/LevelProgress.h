#pragma once
// What finishing a level earns: the next level of the mode unlocks, and the complete panel
// can start it. Bound to the level-complete panel's events and its next-level button.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LevelManager;

/// How many levels of `mode` are open, as stored: the first is open whatever the store says
/// (a count of 0 or less, written by another version or by hand, would lock the whole mode).
int OpenLevels(int mode);

class LevelProgress : public engine::Behaviour {
 public:
  /// The level container of the scene (its child count is the number of levels).
  engine::Ref<LevelManager> Levels;
  /// Hidden when the finished level was the mode's last.
  engine::Ref<engine::SceneObject> NextLevelButton;

  /// Raises the stored unlocked count of the current mode to at least the level after this one.
  void UnlockNextLevel();
  /// Starts the next level of the mode through the loading scene.
  void PlayNextLevel();

  static void Describe(engine::TypeBuilder<LevelProgress>& t);

 private:
  bool HasNextLevel() const;
};

}  // namespace game
