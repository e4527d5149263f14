#pragma once
// The on-foot officer's link to the vehicles around him.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class Driver : public engine::Behaviour {
 public:
  static inline engine::Ref<Driver> Instance;
  /// The car controller of the car the player last came to.
  engine::Ref<engine::Component> CarTarget;

  void Awake() override { Instance = this; }

  static void Describe(engine::TypeBuilder<Driver>& t);
};

}  // namespace game
