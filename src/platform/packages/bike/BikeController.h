#pragma once
// The bike's driving controller, on the bike's root object beside its PhysicsBody and a
// two-wheeled WheelVehicle.
//
// Enabled (through EnableBike), the bike takes the input axes ("Vertical" drives and brakes,
// "Horizontal" steers, Space brakes) and a stabiliser keeps it upright, leaning into turns.
// Disabled, it stands parked on its stand: handbrake on, no roll.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/car/WheelDrive.h"

namespace engine {
template <class T>
class TypeBuilder;
class PhysicsBody;
class WheelVehicle;
}  // namespace engine

namespace packages {

class BikeSound;

class BikeController : public engine::Behaviour {
 public:
  DriveTuning tuning{2500.0f, 3000.0f, 30.0f, 60.0f, 16.0f, 0.25f, 0.05f, 80.0f, 12.0f};
  /// Most lean into a turn, degrees.
  float maxLean = 30.0f;
  /// Stabiliser gains: angular acceleration per degree of roll error, and damping per rad/s.
  float uprightStiffness = 60.0f;
  float uprightDamping = 12.0f;

  /// The rider's pelvis (the game hands it over at boarding); the bike camera frames it.
  engine::Ref<engine::SceneObject> rider;
  /// The sound part on this bike.
  engine::Ref<BikeSound> bikeSound;

  /// Makes the bike ridable (true: stood upright, controller enabled, sounds follow) or parks
  /// it (false: brought to rest, then the controller is disabled). Run it with
  /// StartRoutine on any behaviour; it ends when the bike is ready or parked, and does
  /// nothing once the bike is gone.
  engine::Routine EnableBike(bool enable);
  /// Speed along the bike's heading in km/h, never negative.
  float GetSpeed() const;
  /// Roll in degrees, positive leaning right.
  float GetLean() const;
  /// Enabled and not being parked: takes input and makes its engine heard.
  bool IsRidden() const { return IsRunning() && ridden_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  static void Describe(engine::TypeBuilder<BikeController>& t);

 private:
  static engine::Routine EnableRoutine(engine::Ref<BikeController> bike, bool enable);
  void Park(bool parked);
  void Stabilise(engine::PhysicsBody& body);
  void HoldTurnRate(engine::PhysicsBody& body, const engine::WheelVehicle& wheels, float steerAngle);

  float steering_ = 0.0f;  // share of full lock
  bool ridden_ = false;
  int request_ = 0;  // the latest EnableBike call wins over older ones still waiting
};

}  // namespace packages
