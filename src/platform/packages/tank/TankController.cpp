#include "platform/packages/tank/TankController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace packages {

using engine::Vec3;

namespace {
// Newtons per tonne holding a stopped tank on its road wheels.
constexpr float kParkingBrakePerKg = 8.0f;
}  // namespace

float TankController::GetSpeed() const {
  const auto* body = Get<engine::PhysicsBody>();
  return body ? 3.6f * std::abs(glm::dot(body->GetVelocity(), GetTransform().Forward())) : 0.0f;
}

void TankController::OnCreate() {
  if (!Get<engine::PhysicsBody>())
    engine::Log::Error("TankController on \"" + GetTransform().Path() + "\" needs a PhysicsBody on the same object");
}

void TankController::OnPhysicsStep() {
  auto* body = body_.Get(*this);
  if (!body || body->kinematic) return;
  // parked, its tracks still: a sleeping tank already stands on its brakes
  if (!engineRunning && left_ == 0.0f && right_ == 0.0f && body->IsSleeping()) return;
  const float dt = engine::Time::FrameSeconds();
  // with the engine off the tank takes no input and stands on its brakes
  const float throttle = engineRunning ? engine::Input::GetAxis("Vertical") : 0.0f;
  const float turn = engineRunning ? engine::Input::GetAxis("Horizontal") : 0.0f;
  const bool braking = !engineRunning || engine::Input::GetKey("Space");
  const float drive = throttle * (throttle >= 0.0f ? trackSpeed : reverseTrackSpeed);
  // counter-rotating tracks: full turn input spins the tank on the spot
  const float spin = turn * spinSpeed;
  const float wantedLeft = braking ? 0.0f : std::clamp(drive + spin, -trackSpeed, trackSpeed);
  const float wantedRight = braking ? 0.0f : std::clamp(drive - spin, -trackSpeed, trackSpeed);
  left_ = engine::MoveTowards(left_, wantedLeft, trackAcceleration * dt);
  right_ = engine::MoveTowards(right_, wantedRight, trackAcceleration * dt);
  if (auto* wheels = wheels_.Get(*this)) {
    const bool still = left_ == 0.0f && right_ == 0.0f;
    wheels->SetBrakeForce(still ? body->mass * kParkingBrakePerKg : 0.0f);
  }
  Drive(*body);
}

void TankController::Drive(engine::PhysicsBody& body) {
  if (left_ == 0.0f && right_ == 0.0f) return;  // standing: the brakes hold it
  // tracks grip the ground: the hull goes where they drive it, sideways slip is lost
  const Vec3 forward = glm::normalize(Vec3(GetTransform().Forward().x, 0.0f, GetTransform().Forward().z));
  const Vec3 velocity = body.GetVelocity();
  body.SetVelocity(forward * (0.5f * (left_ + right_)) + Vec3(0.0f, velocity.y, 0.0f));
  const Vec3 spin = body.GetAngularVelocity();
  body.SetAngularVelocity({spin.x, (left_ - right_) / trackWidth, spin.z});
}

void TankController::Describe(engine::TypeBuilder<TankController>& t) {
  t.Field("trackSpeed", &TankController::trackSpeed);
  t.Field("reverseTrackSpeed", &TankController::reverseTrackSpeed);
  t.Field("spinSpeed", &TankController::spinSpeed);
  t.Field("trackWidth", &TankController::trackWidth);
  t.Field("trackAcceleration", &TankController::trackAcceleration);
  t.Field("engineRunning", &TankController::engineRunning);
  t.Operation("StartEngine", &TankController::StartEngine);
}
ENGINE_REGISTER_COMPONENT(TankController)

}  // namespace packages
