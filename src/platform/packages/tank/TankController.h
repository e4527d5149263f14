#pragma once
// The tank's driving controller, on the tank's root object beside its PhysicsBody and the
// WheelVehicle that carries it on its road wheels.
//
// With the engine running it takes the input: "Vertical" drives both tracks, "Horizontal"
// runs them against each other (skid steering, turning in place when standing), Space
// brakes. With the engine off it stands on its brakes.
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class PhysicsBody;
class WheelVehicle;
}  // namespace engine

namespace packages {

class TankController : public engine::Behaviour {
 public:
  /// Metres per second of each track at full input.
  float trackSpeed = 9.0f;
  float reverseTrackSpeed = 4.0f;
  /// Metres per second each track runs, one against the other, at full turn input.
  float spinSpeed = 1.2f;
  /// Distance between the tracks, metres: sets the turn rate from the track speeds.
  float trackWidth = 3.0f;
  /// Metres per second squared the tracks speed up and slow down.
  float trackAcceleration = 6.0f;
  /// The engine state: set by StartEngine; the game clears it to stop the tank.
  bool engineRunning = false;

  void StartEngine() { engineRunning = true; }
  /// Speed along the hull's heading in km/h, never negative.
  float GetSpeed() const;
  /// Track speeds in metres per second (left, right) as driven now.
  float LeftTrackSpeed() const { return left_; }
  float RightTrackSpeed() const { return right_; }

  void OnCreate() override;
  void OnPhysicsStep() override;
  static void Describe(engine::TypeBuilder<TankController>& t);

 private:
  void Drive(engine::PhysicsBody& body);
  float left_ = 0.0f;
  float right_ = 0.0f;
  engine::ComponentLink<engine::PhysicsBody> body_;
  engine::ComponentLink<engine::WheelVehicle> wheels_;
};

}  // namespace packages
