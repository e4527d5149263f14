#pragma once
// Moves its object straight up at one unit per second of game time.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Test : public engine::Behaviour {
 public:
  void Update() override;

  static void Describe(engine::TypeBuilder<Test>& t);
};

}  // namespace game
