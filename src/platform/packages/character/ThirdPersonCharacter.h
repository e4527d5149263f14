#pragma once
// The on-foot character, on an object with a PhysicsBody, a CapsuleCollider and an Animator
// (the officer's graph). Move() walks or runs it along a world direction, turning it to face
// that way; Face() turns it on the spot while it stands. Both write "Forward" and "Turn" into
// the animator.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
class Animator;
class CapsuleCollider;
class PhysicsBody;
}  // namespace engine

namespace packages {

class ThirdPersonCharacter : public engine::Behaviour {
 public:
  /// Metres per second at "Forward" 0.5 (walking) and 1 (running).
  float walkSpeed = 1.6f;
  float runSpeed = 4.8f;
  /// Degrees per second of turning while moving and while standing.
  float movingTurnSpeed = 360.0f;
  float stationaryTurnSpeed = 180.0f;
  /// How quickly the body's velocity follows the wanted one (per second).
  float acceleration = 10.0f;

  /// The wanted motion for the next physics steps: `move` is a world direction whose length
  /// (at most 1) is the pace, 0.5 walking and 1 running.
  void Move(const engine::Vec3& move);
  /// While it stands still, turns it on the spot towards the world direction `direction`
  /// (zero: it keeps its facing).
  void Face(const engine::Vec3& direction);
  float ForwardAmount() const { return forward_; }
  float TurnAmount() const { return turn_; }

  void OnCreate() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void Update() override;
  static void Describe(engine::TypeBuilder<ThirdPersonCharacter>& t);

 private:
  void Animate(engine::Animator& animator);
  engine::Vec3 move_{0.0f};
  engine::Vec3 facing_{0.0f};
  float forward_ = 0.0f;
  float turn_ = 0.0f;
  engine::ComponentLink<engine::PhysicsBody> body_;
  engine::ComponentLink<engine::CapsuleCollider> capsule_;
};

}  // namespace packages
