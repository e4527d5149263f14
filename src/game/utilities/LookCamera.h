#pragma once
// An inspection camera: while the right mouse button is held the mouse turns and tilts it
// (the tilt held within ±89.5 degrees); holding U puts it high above its parent.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LookCamera : public engine::Behaviour {
 public:
  /// Movement speeds, kept as settings; nothing moves by them.
  float speedNormal = 10.0f;
  float speedFast = 50.0f;
  /// Degrees per unit of the "Mouse X" (turn) and "Mouse Y" (tilt) axes.
  float mouseSensitivityX = 5.0f;
  float mouseSensitivityY = 5.0f;
  /// Accumulated tilt in degrees, within ±89.5.
  float rotY = 0.0f;

  void Start() override;
  void Update() override;

  static void Describe(engine::TypeBuilder<LookCamera>& t);
};

}  // namespace game
