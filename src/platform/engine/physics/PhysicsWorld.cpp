/*
 * Sets up the Bullet world, runs the fixed step and passes registrations on to Impl, which holds
 * the state. A hook on the owning world drives FixedStep: pending changes and moved transforms go
 * in, Bullet advances, poses come back, and trigger events go out last.
 */
#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

const btVector3 kGravity(0.0f, -9.81f, 0.0f);

}  // namespace

PhysicsWorld::Impl::Impl(World& owner) : world(owner) {
  bullet.setGravity(kGravity);
  // sleeping and static objects keep their bounds; moved ones are updated where they move
  bullet.setForceUpdateAllAabbs(false);
  bullet.getPairCache()->setOverlapFilterCallback(&pairFilter);
}

// Static colliders and triggers leave the broadphase while their slots still own them. Solid child
// shapes have no object of their own and are skipped.
PhysicsWorld::Impl::~Impl() {
  for (ColliderSlot& slot : colliders)
    if (slot.object) RemoveFromBroadphase(*slot.object);
}

// --- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  world.AddFixedStepHook([this] { FixedStep(); });
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the public header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::GetGravity() const { return FromBullet(impl_->bullet.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->bullet.setGravity(ToBullet(gravity));
  // Gravity is not part of BodySettings, so comparing settings would show no change; true forces
  // the update.
  for (Impl::BodySlot& slot : impl_->bodies)
    if (slot.physicsBody) impl_->UpdateSettings(slot, true);
}

void PhysicsWorld::FixedStep() {
  Impl& p = *impl_;
  p.Flush();
  p.SyncBodiesFromTransforms();
  p.SyncCollidersFromTransforms();
  // Flushed again so that anything the syncs mark dirty is built before this step, not one later.
  p.Flush();
  p.MatchCarriedTriggers();
  // With 0 substeps Bullet advances once by exactly the given time, with no accumulator or
  // interpolation.
  p.bullet.stepSimulation(p.world.Time().physicsStepSeconds, 0);
  // Poses go back before the events, so handlers see transforms from after the step.
  p.SyncBodiesToTransforms();
  p.CollectOverlaps();
  p.ComputeEvents();
  p.DispatchEvents();
}

void PhysicsWorld::AddCollider(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::ColliderChanged(Collider& collider) { impl_->ColliderChanged(collider); }
void PhysicsWorld::DeliverPendingExits(Collider& collider) { impl_->DeliverPendingExits(collider); }
void PhysicsWorld::AddBody(PhysicsBody& body) { impl_->AddBody(body); }
void PhysicsWorld::RemoveBody(PhysicsBody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::AddVehicle(WheelVehicle& vehicle) { impl_->vehicles.push_back(&vehicle); }
void PhysicsWorld::RemoveVehicle(WheelVehicle& vehicle) { impl_->RemoveVehicle(vehicle); }

btVector3 PhysicsWorld::ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
// Bullet's constructor takes w last and Quat takes it first, hence the different order in the two
// conversions.
btQuaternion PhysicsWorld::ToBullet(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Vec3 PhysicsWorld::FromBullet(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
Quat PhysicsWorld::FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
