#include "platform/packages/car/WheelDrive.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/WheelVehicle.h"

namespace packages {

namespace {
// Below this (km/h) the brake input reverses instead of braking.
constexpr float kReverseBelow = 2.0f;
// Share of the brake force that slows a coasting vehicle (rolling resistance).
constexpr float kCoastBrake = 0.03f;
}  // namespace

void DriveTuning::Describe(engine::RecordBuilder<DriveTuning>& r) {
  r.Field("motorForce", &DriveTuning::motorForce);
  r.Field("brakeForce", &DriveTuning::brakeForce);
  r.Field("maxSteerAngle", &DriveTuning::maxSteerAngle);
  r.Field("highSpeedSteerAngle", &DriveTuning::highSpeedSteerAngle);
  r.Field("steerFadeSpeed", &DriveTuning::steerFadeSpeed);
  r.Field("steerSpeed", &DriveTuning::steerSpeed);
  r.Field("topSpeed", &DriveTuning::topSpeed);
  r.Field("reverseTopSpeed", &DriveTuning::reverseTopSpeed);
}

void DriveWheels(engine::WheelVehicle& wheels, const DriveTuning& tuning, const DriveInput& input, float& steerAngle,
                 float deltaTime) {
  const float speed = wheels.GetSpeedKmh();
  const float throttle = std::clamp(input.throttle, -1.0f, 1.0f);
  float engineForce = 0.0f;
  float brake = tuning.brakeForce * kCoastBrake;
  if (throttle > 0.0f) {
    engineForce = speed < tuning.topSpeed ? throttle * tuning.motorForce : 0.0f;
    brake = speed < -kReverseBelow ? throttle * tuning.brakeForce : 0.0f;
  } else if (throttle < 0.0f) {
    if (speed > kReverseBelow) {
      brake = -throttle * tuning.brakeForce;
    } else {
      engineForce = speed > -tuning.reverseTopSpeed ? throttle * tuning.motorForce * 0.5f : 0.0f;
      brake = 0.0f;
    }
  }
  const float fade = engine::Clamp01(std::abs(speed) / tuning.steerFadeSpeed);
  const float lock = engine::Lerp(tuning.maxSteerAngle, tuning.highSpeedSteerAngle, fade);
  steerAngle = engine::MoveTowards(steerAngle, std::clamp(input.steering, -1.0f, 1.0f) * lock, tuning.steerSpeed * deltaTime);
  wheels.SetControls({engineForce, brake, steerAngle, input.handbrake});
}

}  // namespace packages
