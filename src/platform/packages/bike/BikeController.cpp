#include "platform/packages/bike/BikeController.h"

#include <cmath>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeSound.h"
#include "platform/packages/input/OnScreenInput.h"

namespace packages {

using engine::Vec3;

namespace {
// Parking waits for the bike to roll to a stop, but not for ever.
constexpr double kParkSeconds = 3.0;
constexpr float kStoppedKmh = 1.0f;
// Speed (km/h) at which the bike leans fully into its steering.
constexpr float kFullLeanSpeed = 40.0f;
// How quickly (1/s) the bike's turn rate follows its front wheel. The raycast tyres take out
// only a fifth of their sideways slip a step: left to them, a turn's yaw outlives the
// steering and the heading runs on after the bar is let go.
constexpr float kTurnGrip = 30.0f;
constexpr int kStand = engine::Locked::RotationX | engine::Locked::RotationZ;
}  // namespace

engine::Routine BikeController::EnableBike(bool enable) { return EnableRoutine(this, enable); }

engine::Routine BikeController::EnableRoutine(engine::Ref<BikeController> bike, bool enable) {
  if (!bike) {
    engine::Log::Error("EnableBike: the bike is gone");
    co_return;
  }
  const int request = ++bike->request_;
  if (enable) {
    auto& transform = bike->GetTransform();
    // a bike that fell over is stood up with its heading kept
    transform.SetRotation(engine::FromEuler({0.0f, transform.GetEulerAngles().y, 0.0f}));
    if (auto* body = bike->Get<engine::PhysicsBody>()) body->SetAngularVelocity(Vec3(0.0f));
    bike->SetEnabled(true);
    bike->ridden_ = true;
    co_return;
  }
  bike->ridden_ = false;
  const double until = engine::Time::SinceStart() + kParkSeconds;
  while (bike->IsRunning() && bike->GetSpeed() > kStoppedKmh && engine::Time::SinceStart() < until) {
    co_await engine::NextFrame();
    if (!bike || bike->request_ != request) co_return;
  }
  bike->SetEnabled(false);
}

float BikeController::GetSpeed() const {
  const auto* wheels = Get<engine::WheelVehicle>();
  return wheels ? std::abs(wheels->GetSpeedKmh()) : 0.0f;
}

float BikeController::GetLean() const {
  const auto& transform = GetTransform();
  return glm::degrees(std::atan2(-transform.Right().y, transform.Up().y));
}

void BikeController::OnCreate() {
  if (!Get<engine::PhysicsBody>() || !Get<engine::WheelVehicle>())
    engine::Log::Error("BikeController on \"" + GetTransform().Path() +
                       "\" needs a PhysicsBody and a WheelVehicle on the same object");
  if (!IsEnabled()) Park(true);
}

void BikeController::OnEnable() { Park(false); }

void BikeController::OnDisable() {
  // the game resets a bike by switching its object off and on: the rider stays on it
  if (!IsEnabled()) ridden_ = false;
  Park(true);
}

void BikeController::Park(bool parked) {
  if (auto* body = Get<engine::PhysicsBody>())
    body->locked = parked ? body->locked | kStand : body->locked & ~kStand;
  if (auto* wheels = Get<engine::WheelVehicle>()) {
    wheels->SetEngineForce(0.0f);
    wheels->SetHandbrake(parked);
  }
}

void BikeController::OnPhysicsStep() {
  auto* wheels = Get<engine::WheelVehicle>();
  auto* body = Get<engine::PhysicsBody>();
  if (!wheels || !body) return;  // reported once in OnCreate
  DriveInput input{.handbrake = !ridden_};
  if (ridden_) {
    input.throttle = OnScreenInput::GetAxis("Vertical");
    input.steering = OnScreenInput::GetAxis("Horizontal");
    input.handbrake = OnScreenInput::GetKey("Space");
  }
  const float steerAngle = DriveWheels(*wheels, tuning, input, steering_, engine::Time::FrameSeconds());
  Stabilise(*body);
  HoldTurnRate(*body, *wheels, steerAngle);
}

void BikeController::Stabilise(engine::PhysicsBody& body) {
  const Vec3 forward = GetTransform().Forward();
  const float speedShare = engine::Clamp01(GetSpeed() / kFullLeanSpeed);
  const float wantedLean = steering_ * maxLean * speedShare;
  // a positive turn about the forward axis leans left
  const float leanRate = -glm::dot(body.GetAngularVelocity(), forward);
  const float leanError = glm::radians(wantedLean - GetLean());
  const float acceleration = uprightStiffness * leanError - uprightDamping * leanRate;
  body.AddTorque(-forward * acceleration, engine::ForceKind::Acceleration);
}

void BikeController::HoldTurnRate(engine::PhysicsBody& body, const engine::WheelVehicle& wheels, float steerAngle) {
  // only on the ground: a bike in the air or on its side turns as it is thrown
  for (int i = 0; i < wheels.WheelCount(); ++i)
    if (!wheels.IsWheelGrounded(i)) return;
  const float wheelbase = Wheelbase(wheels);
  if (!(wheelbase > 0.0f)) return;
  const Vec3 up = GetTransform().Up();
  const float wantedRate = wheels.GetSpeedKmh() / 3.6f * std::tan(glm::radians(steerAngle)) / wheelbase;
  const float rate = glm::dot(body.GetAngularVelocity(), up);
  body.AddTorque(up * (kTurnGrip * (wantedRate - rate)), engine::ForceKind::Acceleration);
}

void BikeController::Describe(engine::TypeBuilder<BikeController>& t) {
  t.Field("tuning", &BikeController::tuning);
  t.Field("maxLean", &BikeController::maxLean);
  t.Field("uprightStiffness", &BikeController::uprightStiffness);
  t.Field("uprightDamping", &BikeController::uprightDamping);
  t.Field("rider", &BikeController::rider);
  t.Field("bikeSound", &BikeController::bikeSound);
}
ENGINE_REGISTER_COMPONENT(BikeController)

}  // namespace packages
