#include "platform/packages/camera/FollowCameraRig.h"

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

namespace {
// Degrees per second the rig swings back behind the target once orbiting stops.
constexpr float kRecenterSpeed = 90.0f;
}  // namespace

void FollowCameraRig::Snap() { Follow(kChaseSnap); }

void FollowCameraRig::OnEnable() {
  orbitDegrees_ = 0.0f;
  sinceOrbit_ = 0.0f;
  Snap();
}

void FollowCameraRig::LateUpdate() {
  const float deltaTime = engine::Time::DeltaTime();
  Orbit(deltaTime);
  Follow(deltaTime);
}

void FollowCameraRig::Orbit(float deltaTime) {
  const float orbit = engine::Input::GetAxis("Mouse X");
  if (orbit != 0.0f) {
    orbitDegrees_ += orbit * orbitSpeed * deltaTime;
    sinceOrbit_ = 0.0f;
  } else {
    sinceOrbit_ += deltaTime;
    if (sinceOrbit_ > recenterDelay) orbitDegrees_ = engine::MoveTowards(orbitDegrees_, 0.0f, kRecenterSpeed * deltaTime);
  }
}

void FollowCameraRig::Follow(float deltaTime) {
  engine::GameObject* followed = target.Get();
  if (!followed) return;  // an idle rig waits for a target
  const engine::Vec3 heading =
      glm::angleAxis(glm::radians(orbitDegrees_), engine::Vector3::Up) * followed->GetTransform().Forward();
  ChaseStep(GetTransform(), *followed, heading, chase, deltaTime);
}

void FollowCameraRig::Describe(engine::TypeBuilder<FollowCameraRig>& t) {
  t.Field("target", &FollowCameraRig::target);
  t.Field("chase", &FollowCameraRig::chase);
  t.Field("orbitSpeed", &FollowCameraRig::orbitSpeed);
  t.Field("recenterDelay", &FollowCameraRig::recenterDelay);
  t.Operation("Snap", &FollowCameraRig::Snap);
}
ENGINE_REGISTER_COMPONENT(FollowCameraRig)

}  // namespace packages
