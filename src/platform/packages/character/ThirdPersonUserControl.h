#pragma once
// Turns the input axes into the character's motion, relative to the camera: "Vertical" away
// from the camera. Behind a free-heading follow rig (the on-foot view), "Horizontal" turns the
// character and the view together, so that the way he walks is the way the view looks; with
// the secondary mouse button held (looking round with the mouse), or without such a rig, it
// steps sideways instead. Full deflection runs, half walks; LeftShift held halves the pace.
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
  /// Degrees a second that full "Horizontal" turns the character and the view.
  float turnSpeed = 120.0f;

  void OnCreate() override;
  void Update() override;
  void OnDisable() override;
  static void Describe(engine::TypeBuilder<ThirdPersonUserControl>& t);
};

}  // namespace packages
