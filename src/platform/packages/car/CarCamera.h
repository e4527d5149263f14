#pragma once
// The chase camera of the cars: behind and above its target, looking at it.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/camera/ChaseCamera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class CarCamera : public engine::Behaviour {
 public:
  /// The followed car.
  engine::Ref<engine::SceneObject> target;
  ChaseSettings chase;

  /// Follows `car` from now on, starting right behind it.
  void SetTarget(engine::SceneObject* car);

  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<CarCamera>& t);
};

}  // namespace packages
