#pragma once
// Creates the levels of the scene from their template when the scene starts.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class InstatantiateLevels : public engine::Behaviour {
 public:
  /// The template; after start, the copy made from it.
  engine::Ref<engine::SceneObject> LevelTemplate;

  void Start() override;
  static void Describe(engine::TypeBuilder<InstatantiateLevels>& t);
};

}  // namespace game
