#pragma once
// The level-complete panel's account of the finish: the time it took against the best so
// far, the stars it earned (kept as the level's record) and the coins the level paid.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class LevelManager;

class LevelResult : public engine::Behaviour {
 public:
  engine::Ref<LevelManager> Levels;
  engine::Ref<engine::Text> TimeText;
  engine::Ref<engine::Text> StarsText;
  engine::Ref<engine::Text> CoinsText;

  /// Records the finish and fills the texts each time the panel shows.
  void OnEnable() override;

  static void Describe(engine::TypeBuilder<LevelResult>& t);
};

}  // namespace game
