#pragma once
// Throttle, brake and steering of a wheeled vehicle (car and bike): forward input drives up
// to the top speed, backward input brakes and, once nearly stopped, reverses. The steering
// lock eases off with speed so that full lock turns the vehicle at a steady rate whatever
// its speed, and at high speed asks no more than its cornering grip: how long a player
// holds a steering key sets how far the vehicle turns. The wheels turn out over a moment
// and come back to the centre quicker once the input lets go.
#include "platform/engine/math/Math.h"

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
  /// Degrees at full lock while slow.
  float maxSteerAngle = 32.0f;
  /// Degrees per second full lock turns the vehicle at most, and the sideways acceleration
  /// (m/s²) it asks for at most; above the speed where the whole lock would ask for more,
  /// the lock shrinks.
  float maxTurnRate = 65.0f;
  float maxCornering = 12.0f;
  /// Seconds the steering takes from the centre to full lock, and back to the centre.
  float steerTime = 0.3f;
  float centreTime = 0.1f;
  /// km/h beyond which the engine stops pushing.
  float topSpeed = 160.0f;
  float reverseTopSpeed = 20.0f;
  static void Describe(engine::RecordBuilder<DriveTuning>& r);
};

/// The driver's controls for one physics step: throttle and steering in [-1, 1].
struct DriveInput {
  float throttle = 0.0f;
  float steering = 0.0f;
  bool handbrake = false;
  friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

/// Applies `input` to `wheels` for a step of `frameSeconds`; `steering` is the steering's share
/// of full lock (-1 to 1), moved towards the input. Gives the wheels' steering angle, degrees.
float DriveWheels(engine::WheelVehicle& wheels, const DriveTuning& tuning, const DriveInput& input, float& steering,
                  float frameSeconds);

/// Metres between the steered wheels and the others, 0 when either is missing.
float Wheelbase(const engine::WheelVehicle& wheels);

}  // namespace packages
