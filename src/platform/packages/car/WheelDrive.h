#pragma once
// Throttle, brake and steering of a wheeled vehicle (car and bike): forward input drives up
// to the top speed, backward input brakes and, once nearly stopped, reverses; the steering
// lock shrinks with speed and the wheels turn towards it at a limited rate.
#include "platform/engine/Math.h"

namespace engine {
class WheelVehicle;
template <class R>
class RecordBuilder;
}  // namespace engine

namespace packages {

struct DriveTuning {
  /// Newtons at full throttle, shared by the driven wheels.
  float motorForce = 6000.0f;
  /// Newtons at full brake, shared by all wheels.
  float brakeForce = 12000.0f;
  /// Degrees at full lock when slow, and at `steerFadeSpeed` (km/h) and above.
  float maxSteerAngle = 32.0f;
  float highSpeedSteerAngle = 10.0f;
  float steerFadeSpeed = 120.0f;
  /// Degrees per second the wheels turn towards the wanted angle.
  float steerSpeed = 120.0f;
  /// km/h beyond which the engine stops pushing.
  float topSpeed = 160.0f;
  float reverseTopSpeed = 30.0f;
  static void Describe(engine::RecordBuilder<DriveTuning>& r);
};

/// The driver's controls for one physics step: throttle and steering in [-1, 1].
struct DriveInput {
  float throttle = 0.0f;
  float steering = 0.0f;
  bool handbrake = false;
};

/// Applies `input` to `wheels` for a step of `deltaTime`; `steerAngle` is the wheels' current
/// angle, turned towards the wanted one.
void DriveWheels(engine::WheelVehicle& wheels, const DriveTuning& tuning, const DriveInput& input, float& steerAngle,
                 float deltaTime);

}  // namespace packages
