#pragma once
// The chase camera of the cars: behind and above its target, looking at it; a drag of the
// view (the mouse X axis) swings it round the car, and it swings back once the drag stops.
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
  /// Degrees per unit of "Mouse X" (a drag) the view swings round the vehicle, and the
  /// seconds without a drag before it swings back behind.
  float orbitSpeed = 120.0f;
  float recenterDelay = 1.5f;
  ChaseSettings chase;

  /// Follows `car` from now on, starting right behind it.
  void SetTarget(engine::SceneObject* car);

  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<CarCamera>& t);

 private:
  ChaseOrbit orbit_;
};

}  // namespace packages
