#include "platform/packages/car/WheelDrive.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/physics/WheelVehicle.h"

namespace packages {

namespace {
// Below this (km/h) the brake input reverses instead of braking.
constexpr float kReverseBelow = 2.0f;
// Share of the brake force that slows a coasting vehicle (rolling resistance).
constexpr float kCoastBrake = 0.03f;

// Share of the way a ramp of `seconds` covers in `frameSeconds`; no time is at once.
float RampStep(float seconds, float frameSeconds) { return seconds > 0.0f ? frameSeconds / seconds : 2.0f; }

// Letting go or steering the other way brings the wheels back to the centre at the quicker
// rate, so that a car straightens where the player lets go instead of turning on.
float SteerTowards(float steering, float wanted, const DriveTuning& tuning, float frameSeconds) {
  if (steering * wanted < 0.0f || std::abs(wanted) < std::abs(steering)) {
    const float target = steering * wanted < 0.0f ? 0.0f : wanted;
    return engine::MoveTowards(steering, target, RampStep(tuning.centreTime, frameSeconds));
  }
  return engine::MoveTowards(steering, wanted, RampStep(tuning.steerTime, frameSeconds));
}

// Degrees at full lock at `speedKmh` for a vehicle whose axles are `wheelbase` metres apart.
float SteerLock(const DriveTuning& tuning, float wheelbase, float speedKmh) {
  const float speed = std::abs(speedKmh) / 3.6f;
  if (!(wheelbase > 0.0f) || speed <= 0.0f) return tuning.maxSteerAngle;
  // a turn at `angle` turns the vehicle at speed · tan(angle) / wheelbase and pushes it
  // sideways at speed times that
  const float turnRate = std::min(glm::radians(tuning.maxTurnRate), tuning.maxCornering / speed);
  return std::min(tuning.maxSteerAngle, glm::degrees(std::atan(turnRate * wheelbase / speed)));
}
}  // namespace

void DriveTuning::Describe(engine::RecordBuilder<DriveTuning>& r) {
  r.Field("motorForce", &DriveTuning::motorForce);
  r.Field("brakeForce", &DriveTuning::brakeForce);
  r.Field("maxSteerAngle", &DriveTuning::maxSteerAngle);
  r.Field("maxTurnRate", &DriveTuning::maxTurnRate);
  r.Field("maxCornering", &DriveTuning::maxCornering);
  r.Field("steerTime", &DriveTuning::steerTime);
  r.Field("centreTime", &DriveTuning::centreTime);
  r.Field("topSpeed", &DriveTuning::topSpeed);
  r.Field("reverseTopSpeed", &DriveTuning::reverseTopSpeed);
}

float Wheelbase(const engine::WheelVehicle& wheels) {
  float steered = 0.0f;
  float fixed = 0.0f;
  int steeredCount = 0;
  int fixedCount = 0;
  for (const engine::WheelDefinition& wheel : wheels.wheels) {
    (wheel.steered ? steered : fixed) += wheel.connectionPoint.z;
    ++(wheel.steered ? steeredCount : fixedCount);
  }
  if (steeredCount == 0 || fixedCount == 0) return 0.0f;
  return std::abs(steered / static_cast<float>(steeredCount) - fixed / static_cast<float>(fixedCount));
}

float DriveWheels(engine::WheelVehicle& wheels, const DriveTuning& tuning, const DriveInput& input, float& steering,
                  float frameSeconds) {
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
  steering = SteerTowards(steering, std::clamp(input.steering, -1.0f, 1.0f), tuning, frameSeconds);
  const float angle = steering * SteerLock(tuning, Wheelbase(wheels), speed);
  wheels.SetControls({engineForce, brake, angle, input.handbrake});
  return angle;
}

}  // namespace packages
