#include "platform/packages/camera/FollowCameraRig.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/time/Time.h"

namespace packages {

namespace {
// Metres per second above which a free-heading view follows where the target walks.
constexpr float kWalkingSpeed = 0.5f;
constexpr float kSteadyWalkSeconds = 0.4f;
}  // namespace

void FollowCameraRig::Snap() {
  headingDegrees_ = TargetYaw();
  Follow(kChaseSnap);
}

void FollowCameraRig::Turn(float degrees) {
  headingDegrees_ = std::remainder(headingDegrees_ + degrees, 360.0f);
  // the walk lags a turn the player makes: following it would take the turn back
  walkingAhead_ = 0.0f;
}

void FollowCameraRig::OnEnable() {
  orbit_.Reset();
  orbitDegrees_ = 0.0f;
  Snap();
}

float FollowCameraRig::TargetYaw() const {
  const engine::SceneObject* followed = target.Get();
  if (!followed) return headingDegrees_;
  const engine::Vec3 forward = followed->GetTransform().Forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

std::optional<engine::Vec3> FollowCameraRig::ViewDirection() const {
  const engine::SceneObject* followed = target.Get();
  if (!followed) return std::nullopt;
  return Heading(*followed);
}

engine::Vec3 FollowCameraRig::Heading(const engine::SceneObject& followed) const {
  if (freeHeading) return glm::angleAxis(glm::radians(headingDegrees_), engine::Vectors::Up) * engine::Vectors::Forward;
  return glm::angleAxis(glm::radians(orbitDegrees_), engine::Vectors::Up) * followed.GetTransform().Forward();
}

void FollowCameraRig::OnAfterFrame() {
  const float frameSeconds = engine::Time::FrameSeconds();
  Orbit(frameSeconds);
  Follow(frameSeconds);
}

void FollowCameraRig::Orbit(float frameSeconds) {
  const float orbit = engine::Input::GetAxis("Mouse X");
  if (freeHeading) {
    headingDegrees_ += orbit * orbitSpeed * frameSeconds;
    // the way the target walks (not the way it faces, which turns towards that only gradually)
    const engine::SceneObject* followed = target.Get();
    const auto* body = followed ? followed->Get<engine::PhysicsBody>() : nullptr;
    const engine::Vec3 velocity = body ? body->GetVelocity() : engine::Vec3(0.0f);
    // the shortest signed turn from the view to the walking direction, in (-180, 180]
    const float turn = std::remainder(glm::degrees(std::atan2(velocity.x, velocity.z)) - headingDegrees_, 360.0f);
    const bool ahead = orbit == 0.0f && glm::length(engine::Vec3(velocity.x, 0.0f, velocity.z)) > kWalkingSpeed &&
                       std::abs(turn) < followCone;
    // a side step sweeps through the cone while the target turns to it: only a steady walk counts
    walkingAhead_ = ahead ? walkingAhead_ + frameSeconds : 0.0f;
    if (walkingAhead_ > kSteadyWalkSeconds)
      headingDegrees_ += std::clamp(turn, -followTurnSpeed * frameSeconds, followTurnSpeed * frameSeconds);
    headingDegrees_ = std::remainder(headingDegrees_, 360.0f);
    return;
  }
  orbitDegrees_ = orbit_.Step(orbitSpeed, recenterDelay, frameSeconds);
}

void FollowCameraRig::Follow(float frameSeconds) {
  engine::SceneObject* followed = target.Get();
  if (!followed) return;  // an idle rig waits for a target
  ChaseStep(GetTransform(), *followed, Heading(*followed), chase, frameSeconds);
}

void FollowCameraRig::Describe(engine::TypeBuilder<FollowCameraRig>& t) {
  t.Field("target", &FollowCameraRig::target);
  t.Field("chase", &FollowCameraRig::chase);
  t.Field("orbitSpeed", &FollowCameraRig::orbitSpeed);
  t.Field("recenterDelay", &FollowCameraRig::recenterDelay);
  t.Field("freeHeading", &FollowCameraRig::freeHeading);
  t.Field("followCone", &FollowCameraRig::followCone);
  t.Field("followTurnSpeed", &FollowCameraRig::followTurnSpeed);
  t.Operation("Snap", &FollowCameraRig::Snap);
}
ENGINE_REGISTER_COMPONENT(FollowCameraRig)

}  // namespace packages
