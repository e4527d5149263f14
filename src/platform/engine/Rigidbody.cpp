/*
 * Connects a behaviour to a Bullet body that the physics world adds on enable and removes on
 * disable. While there is no body, velocities go to pending fields, and forces and sleep requests
 * do nothing. Position and rotation go through the transform, while the Move calls only leave a
 * target for the physics world to pick up.
 */
#include "platform/engine/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("constraints", &Rigidbody::constraints);
}
ENGINE_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::OnEnable() { World::Current().Service<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  // Uses FindService and tests the result, so disabling does nothing when there is no physics
  // world.
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->RemoveBody(*this);
}

Vec3 Rigidbody::GetVelocity() const {
  return body_ ? PhysicsWorld::FromBullet(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (!body_) {
    pendingVelocity_ = velocity;
    return;
  }
  body_->setLinearVelocity(PhysicsWorld::ToBullet(velocity));
  // A sleeping body is not simulated, so without waking it the new velocity would have no effect.
  body_->activate();
}

Vec3 Rigidbody::GetAngularVelocity() const {
  return body_ ? PhysicsWorld::FromBullet(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (!body_) {
    pendingAngularVelocity_ = velocity;
    return;
  }
  body_->setAngularVelocity(PhysicsWorld::ToBullet(velocity));
  body_->activate();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  // a body that is not simulated (or kinematic) has nothing to push
  if (!body_ || body_->getInvMass() == 0.0f) return;
  const btVector3 f = PhysicsWorld::ToBullet(force);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    // Dividing by the inverse mass multiplies by the mass: at 2 kg the inverse is 0.5, so an
    // acceleration of 3 becomes a force of 6.
    case ForceMode::Acceleration: body_->applyCentralForce(f / body_->getInvMass()); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
      // Setting the velocity directly bypasses the linear factor that Bullet applies to impulses.
      // Multiplying by it here keeps an axis with factor 0 from gaining speed.
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  body_->activate();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || body_->getInvMass() == 0.0f) return;
  const btVector3 t = PhysicsWorld::ToBullet(torque);
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Acceleration: {
      // torque = inertia * acceleration, in the body's principal axes
      const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
      const btVector3 inverse = body_->getInvInertiaDiagLocal();
      // The transpose of a rotation is its inverse, so this takes the world vector into the body's
      // axes, where the inertia is diagonal.
      btVector3 local = basis.transpose() * t;
      // With an inverse inertia of 0.5, an acceleration of 4 needs a torque of 8. An inverse of 0
      // means the axis cannot turn, so it gets no torque and no division by zero.
      for (int axis = 0; axis < 3; ++axis) local[axis] = inverse[axis] > 0.0f ? local[axis] / inverse[axis] : 0.0f;
      body_->applyTorque(basis * local);
      break;
    }
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate();
}

Vec3 Rigidbody::GetPosition() const { return GetTransform().GetPosition(); }
void Rigidbody::SetPosition(const Vec3& position) { GetTransform().SetPosition(position); }
Quat Rigidbody::GetRotation() const { return GetTransform().GetRotation(); }
void Rigidbody::SetRotation(const Quat& rotation) { GetTransform().SetRotation(rotation); }
void Rigidbody::MovePosition(const Vec3& position) { movePosition_ = position; }
// Normalized because a quaternion must have unit length to be a pure rotation. A second call
// before the target is used replaces the first.
void Rigidbody::MoveRotation(const Quat& rotation) { moveRotation_ = glm::normalize(rotation); }

void Rigidbody::Sleep() {
  if (!body_) return;
  body_->setActivationState(ISLAND_SLEEPING);
  // Bullet ignores the state change on a body whose deactivation or simulation is disabled. Such a
  // body keeps its velocity.
  if (body_->getActivationState() != ISLAND_SLEEPING) return;
  body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
}

void Rigidbody::WakeUp() {
  // The forced form also wakes kinematic bodies, which a plain activate skips.
  if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
