#pragma once
// The bike's chase camera: behind the bike body, framing the rider.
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
  ChaseSettings chase{4.5f, 2.0f, 0.4f, 6.0f, 4.0f};

  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<BikeCamera>& t);
};

}  // namespace packages
