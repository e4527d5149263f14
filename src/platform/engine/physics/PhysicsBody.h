#pragma once
// A rigid body: the object (with the colliders on it and below it) moves under forces,
// gravity and contacts, stepped with the fixed step.
//
// The body exists while the behaviour is enabled. Its pose and the transform agree after
// every physics step; moving the transform of a dynamic body teleports it, and a kinematic
// body follows its transform (or MovePosition / MoveRotation), pushing dynamic bodies.
// The public fields may be changed at any time; the change takes effect at the next step.
#include <optional>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

class btRigidBody;

namespace engine {

template <class T>
class TypeBuilder;

enum class ForceKind {
  Force,           // newtons, over the step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

/// The axes a body may not move along or turn about: flags for `PhysicsBody::locked`.
namespace Locked {
inline constexpr int None = 0;
inline constexpr int PositionX = 1 << 1;
inline constexpr int PositionY = 1 << 2;
inline constexpr int PositionZ = 1 << 3;
inline constexpr int RotationX = 1 << 4;
inline constexpr int RotationY = 1 << 5;
inline constexpr int RotationZ = 1 << 6;
inline constexpr int Position = PositionX | PositionY | PositionZ;
inline constexpr int Rotation = RotationX | RotationY | RotationZ;
inline constexpr int All = Position | Rotation;
}  // namespace Locked

class PhysicsBody : public Behaviour {
 public:
  /// Kilograms; must be positive.
  float mass = 1.0f;
  /// Linear drag: the velocity shrinks by 1 / (1 + drag * step) each step.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  /// Grip of the body's colliders on what they touch (0: they slide freely), multiplied with
  /// that of static colliders (0.5). A vehicle's wheels grip on their own.
  float friction = 0.5f;
  bool usesGravity = true;
  /// Moved only by its transform, never by forces or contacts.
  bool kinematic = false;
  /// Locked axes (`Locked` flags).
  int locked = Locked::None;
  /// Traffic and passers-by: meets bodies and solid colliders, never a trigger.
  bool ambient = false;

  /// Metres per second. Set on a body that is not simulated yet, it applies when the body starts.
  Vec3 GetVelocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second, around world axes.
  Vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);
  void AddForce(const Vec3& force, ForceKind mode = ForceKind::Force);
  void AddTorque(const Vec3& torque, ForceKind mode = ForceKind::Force);

  /// World pose of the body (that of its transform).
  Vec3 GetPosition() const;
  void SetPosition(const Vec3& position);
  Quat GetRotation() const;
  void SetRotation(const Quat& rotation);
  /// Moves the body to the pose during the next step: a kinematic body sweeps there and
  /// pushes what is in the way; a dynamic body is placed there, keeping its velocity.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  /// A sleeping body is not simulated until something touches it or it is woken.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeBuilder<PhysicsBody>& t);

 private:
  friend class PhysicsWorld;
  btRigidBody* body_ = nullptr;  // owned by the physics world while enabled
  int slot_ = -1;
  Vec3 pendingVelocity_{0.0f};
  Vec3 pendingAngularVelocity_{0.0f};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
};

}  // namespace engine
