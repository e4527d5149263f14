/*
 * Gives behaviours access to a Bullet rigid body that the physics world owns. While body_ is set,
 * velocities, forces and sleep act on it at once; without it, velocities are held in the pending
 * fields and forces are dropped. Poses take another path: the position and rotation calls use the
 * transform, and the Move calls store a target, both left for a physics step to carry over.
 */
#include "platform/engine/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

// Only the public settings are described; velocities and stored move targets are run-time state.
void PhysicsBody::Describe(TypeBuilder<PhysicsBody>& t) {
  t.Field("mass", &PhysicsBody::mass);
  t.Field("drag", &PhysicsBody::drag);
  t.Field("angularDrag", &PhysicsBody::angularDrag);
  t.Field("friction", &PhysicsBody::friction);
  t.Field("usesGravity", &PhysicsBody::usesGravity);
  t.Field("kinematic", &PhysicsBody::kinematic);
  t.Field("ambient", &PhysicsBody::ambient);
  t.Field("locked", &PhysicsBody::locked);
}
ENGINE_REGISTER_COMPONENT(PhysicsBody)

void PhysicsBody::OnEnable() { World::Current().Service<PhysicsWorld>().AddBody(*this); }

void PhysicsBody::OnDisable() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->RemoveBody(*this);
}

Vec3 PhysicsBody::GetVelocity() const {
  return body_ ? PhysicsWorld::FromBullet(body_->getLinearVelocity()) : pendingVelocity_;
}

void PhysicsBody::SetVelocity(const Vec3& velocity) {
  if (!body_) {
    pendingVelocity_ = velocity;
    return;
  }
  body_->setLinearVelocity(PhysicsWorld::ToBullet(velocity));
  // Bullet does not integrate a sleeping body, so without waking it the new velocity would move
  // nothing.
  body_->activate();
}

Vec3 PhysicsBody::GetAngularVelocity() const {
  return body_ ? PhysicsWorld::FromBullet(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void PhysicsBody::SetAngularVelocity(const Vec3& velocity) {
  if (!body_) {
    pendingAngularVelocity_ = velocity;
    return;
  }
  body_->setAngularVelocity(PhysicsWorld::ToBullet(velocity));
  body_->activate();
}

void PhysicsBody::AddForce(const Vec3& force, ForceKind mode) {
  // a body that is not simulated (or kinematic) has nothing to push
  if (!body_ || body_->getInvMass() == 0.0f) return;
  const btVector3 f = PhysicsWorld::ToBullet(force);
  switch (mode) {
    case ForceKind::Force: body_->applyCentralForce(f); break;
    // Force = mass * acceleration, and dividing by the inverse mass multiplies by the mass: at
    // mass 2 the inverse is 0.5, so an acceleration of 3 becomes a force of 6.
    case ForceKind::Acceleration: body_->applyCentralForce(f / body_->getInvMass()); break;
    case ForceKind::Impulse: body_->applyCentralImpulse(f); break;
    case ForceKind::VelocityChange:
      // Bullet applies the linear factor itself for forces and impulses but not in
      // setLinearVelocity; without it here, the change would also move the body along axes whose
      // factor is 0.
      body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
      break;
  }
  body_->activate();
}

void PhysicsBody::AddTorque(const Vec3& torque, ForceKind mode) {
  if (!body_ || body_->getInvMass() == 0.0f) return;
  const btVector3 t = PhysicsWorld::ToBullet(torque);
  switch (mode) {
    case ForceKind::Force: body_->applyTorque(t); break;
    case ForceKind::Acceleration: {
      // torque = inertia * acceleration, in the body's principal axes
      const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
      // An inverse inertia of 0 means the body cannot turn about that axis, so the loop below
      // gives it no torque instead of dividing by zero. With an inverse of 0.5, an acceleration of
      // 4 needs a torque of 8.
      const btVector3 inverse = body_->getInvInertiaDiagLocal();
      // The transpose of a rotation matrix is its inverse, so this takes the world vector into
      // body axes; basis * local brings the result back.
      btVector3 local = basis.transpose() * t;
      for (int axis = 0; axis < 3; ++axis) local[axis] = inverse[axis] > 0.0f ? local[axis] / inverse[axis] : 0.0f;
      body_->applyTorque(basis * local);
      break;
    }
    case ForceKind::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceKind::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate();
}

Vec3 PhysicsBody::GetPosition() const { return GetTransform().GetPosition(); }
void PhysicsBody::SetPosition(const Vec3& position) { GetTransform().SetPosition(position); }
Quat PhysicsBody::GetRotation() const { return GetTransform().GetRotation(); }
void PhysicsBody::SetRotation(const Quat& rotation) { GetTransform().SetRotation(rotation); }
// Position and rotation targets are separate optionals, so either can be set alone; a later call
// replaces a target still waiting.
void PhysicsBody::MovePosition(const Vec3& position) { movePosition_ = position; }
void PhysicsBody::MoveRotation(const Quat& rotation) { moveRotation_ = glm::normalize(rotation); }

void PhysicsBody::Sleep() {
  if (!body_) return;
  body_->setActivationState(ISLAND_SLEEPING);
  // Bullet ignores the request when deactivation or simulation is disabled for the body. Reading
  // the state back keeps such a body from losing its velocity without falling asleep.
  if (body_->getActivationState() != ISLAND_SLEEPING) return;
  body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
}

void PhysicsBody::WakeUp() {
  // The forced form also wakes kinematic bodies, which a plain activate() leaves as they are.
  if (body_) body_->activate(true);
}

bool PhysicsBody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
