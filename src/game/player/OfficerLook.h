#pragma once
// The officer of a game scene wears the look of the character picked in the shop: the stored
// selection is read when the scene starts and picks one of the scene's looks (the character
// screen's models in the same order).
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class MeshView;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class OfficerLook : public engine::Behaviour {
 public:
  /// The officer's model, coloured by the look.
  engine::Ref<engine::MeshView> Model;
  /// One colour per character, by the index the shop stores.
  std::vector<engine::Color> Looks;

  void OnCreate() override;
  static void Describe(engine::TypeBuilder<OfficerLook>& t);
};

}  // namespace game
