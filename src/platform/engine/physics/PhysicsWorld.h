#pragma once
// The physics world of a scene world (`world.Service<PhysicsWorld>()`).
//
// Each fixed step, after OnPhysicsStep: moved static colliders, kinematic bodies and teleported
// transforms go to the simulation; it advances by the fixed step (gravity 0, -9.81, 0); the
// dynamic bodies' poses go back to their transforms; then the trigger pairs are compared with
// those of the previous step and enter / stay / exit are delivered, after the step, to the
// active and enabled behaviours on the object of each collider and on the object of its
// PhysicsBody. Handlers may destroy or deactivate anything: both colliders are checked before
// every call.
#include <memory>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/Physics.h"

class btDiscreteDynamicsWorld;
class btQuaternion;
class btVector3;

namespace engine {

class Collider;
class PhysicsBody;
class WheelVehicle;

class PhysicsWorld : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  Vec3 GetGravity() const;
  void SetGravity(const Vec3& gravity);

  /// See Physics::Raycast and Physics::CollidersInSphere.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
               const QueryFilter& filter = {});
  std::vector<Collider*> CollidersInSphere(const Vec3& center, float radius, const QueryFilter& filter = {});

 private:
  friend class Collider;
  friend class PhysicsBody;
  friend class WheelVehicle;
  struct Impl;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// Its shape or trigger flag changed: rebuilt at the next step.
  void ColliderChanged(Collider& collider);
  /// A destroyed collider cannot wait for the next step: its exits go out now.
  void DeliverPendingExits(Collider& collider);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  void AddVehicle(WheelVehicle& vehicle);
  void RemoveVehicle(WheelVehicle& vehicle);
  void FixedStep();

  static btVector3 ToBullet(const Vec3& v);
  static btQuaternion ToBullet(const Quat& q);
  static Vec3 FromBullet(const btVector3& v);
  static Quat FromBullet(const btQuaternion& q);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
