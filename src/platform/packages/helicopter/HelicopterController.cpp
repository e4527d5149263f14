/*
 * Flies the helicopter by writing its body's velocity and rotation in the physics step; the one
 * force added cancels gravity. Input becomes wanted velocities, which the current velocity
 * approaches exponentially, at separate rates for climbing and flying along. Heading and held
 * altitude are kept here between steps and start from the transform in OnEnable. The tilt is laid
 * over the heading and has no influence on the flight path.
 */
#include "platform/packages/helicopter/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/helicopter/HelicopterControlPanel.h"
#include "platform/packages/input/OnScreenInput.h"

namespace packages {

using engine::Vec3;

namespace {
// Per second: how hard the altitude hold pulls back to the held height, and how fast the
// body tilts towards its attitude.
constexpr float kHoldGain = 1.5f;
// Climbing and descending answer faster than flying along.
constexpr float kVerticalResponse = 4.0f;
constexpr float kTiltSpeed = 60.0f;

// Share of the remaining gap to close in this step. The exponential keeps it from exceeding 1, so
// a long step cannot overshoot, and two short steps close as much as one of their summed length.
// Rate 4 over 0.02 s gives 1 - e^-0.08, about 0.077.
float Approach(float rate, float frameSeconds) { return 1.0f - std::exp(-rate * frameSeconds); }
}  // namespace

void HelicopterController::OnCreate() {
  if (!Get<engine::PhysicsBody>())
    engine::Log::Error("HelicopterController on \"" + GetTransform().Path() + "\" needs a PhysicsBody on the same object");
}

// Starting from the present pose keeps a helicopter that moved while disabled from being driven
// back to an old height or heading.
void HelicopterController::OnEnable() {
  heldAltitude_ = GetTransform().GetPosition().y;
  yaw_ = GetTransform().GetEulerAngles().y;
}

float HelicopterController::ClimbInput() const {
  const HelicopterControlPanel* panel = HelicopterControlPanel::Instance.Get();
  float climb = 0.0f;
  if (OnScreenInput::GetKey("Space") || (panel && panel->UpPressed())) climb += 1.0f;
  // Up and down together cancel to 0, which the physics step treats as no input, so it holds the
  // altitude.
  if (OnScreenInput::GetKey("LeftShift") || (panel && panel->DownPressed())) climb -= 1.0f;
  return climb;
}

void HelicopterController::OnPhysicsStep() {
  auto* body = Get<engine::PhysicsBody>();
  if (!body || body->kinematic) return;
  const float dt = engine::Time::FrameSeconds();
  const float climb = ClimbInput();
  const float forward = std::clamp(OnScreenInput::GetAxis("Vertical"), -1.0f, 1.0f);
  const float turn = std::clamp(OnScreenInput::GetAxis("Horizontal"), -1.0f, 1.0f);
  const float altitude = GetTransform().GetPosition().y;

  const Vec3 velocity = body->GetVelocity();
  // Climbing at 6 m/s at height 20 stores 20 + 6 / 4 = 21.5; on letting go, the 1.5 m gap asks for
  // 2.25 m/s, fading as it closes.
  float wantedClimb = climb * climbSpeed;
  // hold where the climb will have died out, not where the input stopped
  if (climb != 0.0f) heldAltitude_ = altitude + velocity.y / kVerticalResponse;
  else wantedClimb = std::clamp((heldAltitude_ - altitude) * kHoldGain, -climbSpeed, climbSpeed);

  yaw_ += turn * turnSpeed * dt;
  const engine::Quat heading = engine::FromEuler({0.0f, yaw_, 0.0f});
  // The heading has yaw only, so the wanted flight stays level however far the body is tilted.
  const Vec3 wantedFlight = heading * engine::Vectors::Forward * (forward * forwardSpeed);

  // lift carries the weight; the velocity control does the rest
  body->AddForce(-engine::World::Current().Service<engine::PhysicsWorld>().GetGravity(), engine::ForceKind::Acceleration);
  const Vec3 flat = engine::Lerp(Vec3(velocity.x, 0.0f, velocity.z), wantedFlight, Approach(response, dt));
  const float vertical = engine::Lerp(velocity.y, wantedClimb, Approach(kVerticalResponse, dt));
  body->SetVelocity({flat.x, vertical, flat.z});

  const engine::Quat attitude = heading * engine::FromEuler({forward * maxTilt, 0.0f, -turn * maxTilt});
  body->MoveRotation(engine::RotateTowards(body->GetRotation(), attitude, kTiltSpeed * dt + 1e-3f));
  // Spin left by a collision would otherwise keep turning the body away from the attitude set
  // here.
  body->SetAngularVelocity(Vec3(0.0f));
}

void HelicopterController::Describe(engine::TypeBuilder<HelicopterController>& t) {
  t.Field("climbSpeed", &HelicopterController::climbSpeed);
  t.Field("forwardSpeed", &HelicopterController::forwardSpeed);
  t.Field("turnSpeed", &HelicopterController::turnSpeed);
  t.Field("maxTilt", &HelicopterController::maxTilt);
  t.Field("response", &HelicopterController::response);
}
ENGINE_REGISTER_COMPONENT(HelicopterController)

}  // namespace packages
