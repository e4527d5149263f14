#pragma once
// Turns the input axes into the character's motion, relative to the camera: "Vertical" away
// from the camera, "Horizontal" to its right. Full deflection runs, half walks; LeftShift
// held halves the pace.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class ThirdPersonUserControl : public engine::Behaviour {
 public:
  /// The camera the motion is relative to; empty means the main camera (or world axes).
  engine::Ref<engine::SceneObject> cam;

  void OnCreate() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(engine::TypeBuilder<ThirdPersonUserControl>& t);
};

}  // namespace packages
