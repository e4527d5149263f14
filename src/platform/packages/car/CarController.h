#pragma once
// The car's driving controller, on the car's root object beside its Rigidbody and
// WheelVehicle (the raycast wheels).
//
// Only the player's vehicle (CarSceneManager) with its engine running takes input: the
// "Vertical" axis and the throttle pedal of the active CarControls drive, "Horizontal"
// steers, Space and the brake pedal brake. A car whose engine is off keeps its handbrake on.
#include "platform/engine/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
class Rigidbody;
class WheelVehicle;
}  // namespace engine

namespace packages {


class CarController : public engine::Behaviour {
 public:
  /// Newtons at full throttle, shared by the driven wheels.
  float motorForce = 6000.0f;
  /// Newtons at full brake, shared by all wheels.
  float brakeForce = 250.0f;
  /// Degrees at full lock; less at speed (see `highSpeedSteerAngle`).
  float maxSteerAngle = 32.0f;
  float highSpeedSteerAngle = 10.0f;
  /// km/h at which the steering is down to `highSpeedSteerAngle`.
  float steerFadeSpeed = 120.0f;
  /// Degrees per second the wheels turn towards the wanted angle.
  float steerSpeed = 120.0f;
  /// No more engine force above this, km/h.
  float topSpeed = 160.0f;
  float reverseTopSpeed = 30.0f;
  /// The engine state: set by StartEngine, cleared by KillEngine.
  bool engineRunning = false;

  /// Starts the engine: the car takes input while it is the player's vehicle.
  void StartEngine();
  /// Stops the engine: no more input, engine force off, handbrake on.
  void KillEngine();
  /// Speed along the car's heading in km/h, never negative (reversing reads positive).
  float GetSpeed() const;

  /// The controls, in [-1, 1] for throttle and steering (what input feeds each step; tests
  /// and the game may set them on a car that is not the player's).
  void SetControls(float throttle, float steering, bool brake);

  void Awake() override;
  void OnDisable() override;
  void FixedUpdate() override;
  static void Describe(engine::TypeBuilder<CarController>& t);

 private:
  bool TakesInput() const;
  void ReadInput();
  void Apply(engine::WheelVehicle& wheels, float deltaTime);

  float throttle_ = 0.0f;
  float steering_ = 0.0f;
  bool brake_ = false;
  float steerAngle_ = 0.0f;
};

}  // namespace packages
