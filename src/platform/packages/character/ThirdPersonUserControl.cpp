/*
 * Reads the axes each frame and gives the character a world-space move and facing. Update finds
 * the view, picks whether the side axis turns or sidesteps, builds a flat basis from the view and
 * scales the result to a pace. The character keeps the last values it was given, so Update sends
 * both every frame, zeros included.
 */
#include "platform/packages/character/ThirdPersonUserControl.h"

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/camera/Camera.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/input/OnScreenInput.h"

namespace packages {

using engine::Vec3;

namespace {
// LeftShift held keeps full deflection at a walk.
constexpr float kWalkPace = 0.5f;
// Held, the mouse looks round and the side keys step sideways.
constexpr int kLookButton = 1;

// A view pointing straight up or down has almost no flat part, and normalising that would give a
// meaningless direction; the fallback covers it.
Vec3 FlatDirection(const Vec3& v, const Vec3& fallback) {
  const Vec3 flat(v.x, 0.0f, v.z);
  return glm::length(flat) > 1e-4f ? glm::normalize(flat) : fallback;
}
}  // namespace

void ThirdPersonUserControl::OnCreate() {
  if (!Get<ThirdPersonCharacter>())
    engine::Log::Error("ThirdPersonUserControl on \"" + GetTransform().Path() +
                       "\" needs a ThirdPersonCharacter on the same object");
}

void ThirdPersonUserControl::Update() {
  auto* character = Get<ThirdPersonCharacter>();
  if (!character) return;  // reported once in OnCreate
  const float h = OnScreenInput::GetAxis("Horizontal");
  const float v = OnScreenInput::GetAxis("Vertical");
  engine::SceneObject* view = cam.Get();
  if (!view) {
    Camera* main = Camera::Main();
    view = main ? &main->GetSceneObject() : nullptr;
  }
  FollowCameraRig* rig = view ? view->Get<FollowCameraRig>() : nullptr;
  const bool turns = rig && rig->freeHeading && !engine::Input::GetMouseButton(kLookButton);
  // With turnSpeed 120, half deflection over a 0.02 s frame turns the view 1.2 degrees.
  if (turns && h != 0.0f) rig->Turn(h * turnSpeed * engine::Time::FrameSeconds());
  Vec3 forward = engine::Vectors::Forward;
  if (view) {
    // a follow rig's settled direction, not the lagging camera's: walking must not turn the basis
    const auto settled = rig ? rig->ViewDirection() : std::nullopt;
    forward = FlatDirection(settled ? *settled : view->GetTransform().Forward(), engine::Vectors::Forward);
  }
  const Vec3 right = glm::cross(engine::Vectors::Up, forward);
  Vec3 move = v * forward + (turns ? 0.0f : h) * right;
  // Forward and side together would have length 1.41. Capping before the walk factor makes a
  // diagonal walk exactly 0.5, the same pace as a straight one.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  if (OnScreenInput::GetKey("LeftShift")) move *= kWalkPace;
  character->Move(move);
  // standing, he turns with the view on the spot
  character->Face(turns && h != 0.0f ? forward : Vec3(0.0f));
}

// Without these zeros the character would go on walking with the last move it received.
void ThirdPersonUserControl::OnDisable() {
  if (auto* character = Get<ThirdPersonCharacter>()) {
    character->Move(Vec3(0.0f));
    character->Face(Vec3(0.0f));
  }
}

void ThirdPersonUserControl::Describe(engine::TypeBuilder<ThirdPersonUserControl>& t) {
  t.Field("cam", &ThirdPersonUserControl::cam);
  t.Field("turnSpeed", &ThirdPersonUserControl::turnSpeed);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonUserControl)

}  // namespace packages
