#pragma once
// The bike's chase camera: behind the bike body, framing the rider; a drag of the view (the
// mouse X axis) swings it round the bike, and it swings back once the drag stops.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/camera/ChaseCamera.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class BikeCamera : public engine::Behaviour {
 public:
  /// The followed bike body.
  engine::Ref<engine::SceneObject> bikeBody;
  /// The rider the camera looks at; unset, the bike controller's rider, else the bike body.
  engine::Ref<engine::SceneObject> rider;
  /// Degrees per unit of "Mouse X" (a drag) the view swings round the vehicle, and the
  /// seconds without a drag before it swings back behind.
  float orbitSpeed = 120.0f;
  float recenterDelay = 1.5f;
  ChaseSettings chase{4.5f, 2.0f, 0.4f, 6.0f, 6.0f};

  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<BikeCamera>& t);

 private:
  ChaseOrbit orbit_;
};

}  // namespace packages
