#pragma once
// A panel standing for the rectangle banner: asks for it while shown.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RectAdPanel : public engine::Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::TypeBuilder<RectAdPanel>& t);
};

}  // namespace game
