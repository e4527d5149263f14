/*
 * Turns mouse movement into camera angles. The tilt accumulates in rotY, while the heading is read
 * back from the transform each time, so a heading set from elsewhere is kept and a tilt set from
 * elsewhere is overwritten on the next drag.
 */
#include "game/utilities/LookCamera.h"

#include <algorithm>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace game {

namespace {
constexpr float kTiltLimit = 89.5f;
constexpr int kSecondaryMouseButton = 1;
const engine::Vec3 kOverviewPosition{0.0f, 3500.0f, 0.0f};
}  // namespace

// Adds the rotation lock to whatever locks the body already has; a camera without a body is
// accepted.
void LookCamera::Start() {
  if (auto* body = Get<engine::PhysicsBody>()) body->locked |= engine::Locked::Rotation;
}

void LookCamera::Update() {
  engine::Transform& transform = GetTransform();
  if (engine::Input::GetMouseButton(kSecondaryMouseButton)) {
    // The sum is clamped, not the step: at 88 a step of 5 gives 89.5, and the next move back takes
    // effect at once.
    rotY = std::clamp(rotY + engine::Input::GetAxis("Mouse Y") * mouseSensitivityY, -kTiltLimit, kTiltLimit);
    const float turn = transform.GetLocalEulerAngles().y + engine::Input::GetAxis("Mouse X") * mouseSensitivityX;
    // The sign flips here: a rotY of 30 is written as an x angle of -30. Roll is reset to zero.
    transform.SetLocalEulerAngles({-rotY, turn, 0.0f});
  }
  if (engine::Input::GetKey("U")) transform.SetLocalPosition(kOverviewPosition);
}

void LookCamera::Describe(engine::TypeBuilder<LookCamera>& t) {
  t.Field("speedNormal", &LookCamera::speedNormal);
  t.Field("speedFast", &LookCamera::speedFast);
  t.Field("mouseSensitivityX", &LookCamera::mouseSensitivityX);
  t.Field("mouseSensitivityY", &LookCamera::mouseSensitivityY);
  t.Field("rotY", &LookCamera::rotY);
}
ENGINE_REGISTER_COMPONENT(LookCamera)

}  // namespace game
