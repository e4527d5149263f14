#pragma once
// The chase camera of the cars: behind and above its target, looking at it.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/camera/ChaseCamera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class CarCamera : public engine::Behaviour {
 public:
  /// The followed car.
  engine::Ref<engine::GameObject> target;
  ChaseSettings chase;

  /// Follows `car` from now on, starting right behind it.
  void SetTarget(engine::GameObject* car);

  void LateUpdate() override;
  static void Describe(engine::TypeBuilder<CarCamera>& t);
};

}  // namespace packages
