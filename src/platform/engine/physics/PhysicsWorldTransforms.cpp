// Transforms and the simulation agree each step: moved transforms, commands and moved
// colliders go to Bullet before it steps, the bodies' poses come back after.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

void PhysicsWorld::Impl::SyncBodiesFromTransforms() {
  for (BodySlot& slot : bodies) {
    if (!slot.physicsBody) continue;
    UpdateSettings(slot, false);
    PhysicsBody& physicsBody = *slot.physicsBody;
    const Transform& transform = physicsBody.GetTransform();
    const bool commanded = physicsBody.movePosition_ || physicsBody.moveRotation_;
    if (!commanded && transform.ChangeStamp() == slot.seenStamp) continue;
    slot.seenStamp = transform.ChangeStamp();
    Vec3 position = transform.GetPosition();
    Quat rotation = transform.GetRotation();
    if (!commanded && position == slot.position && rotation == slot.rotation) continue;
    if (commanded) {
      position = physicsBody.movePosition_.value_or(position);
      rotation = physicsBody.moveRotation_.value_or(rotation);
    } else {
      // someone moved the transform: it wins
      slot.position = position;
      slot.rotation = rotation;
    }
    const btTransform pose(ToBullet(rotation), ToBullet(position));
    slot.body->setWorldTransform(pose);
    // a kinematic body keeps its previous pose so that its motion becomes a velocity
    if (!slot.applied.kinematic) slot.body->setInterpolationWorldTransform(pose);
    slot.body->activate(true);
  }
}

// Only colliders whose transforms moved are looked at: the still ones cost nothing.
void PhysicsWorld::Impl::SyncCollidersFromTransforms() {
  world.TakeMovedObjects(movedObjects);
  for (const Ref<SceneObject>& moved : movedObjects)
    if (const SceneObject* object = moved.Get())
      for (const Collider* collider : object->GetAll<Collider>())
        if (collider->slot_ >= 0) SyncCollider(collider->slot_);
}

void PhysicsWorld::Impl::SyncCollider(int i) {
  ColliderSlot& slot = colliders[i];
  if (slot.dirty) return;
  const Transform& transform = slot.collider->GetTransform();
  if (transform.GetParent() != slot.parent) {
    MarkColliderDirty(i);
    return;
  }
  // nothing on the way up to the root moved
  if (transform.ChangeStamp() == slot.seenStamp) return;
  slot.seenStamp = transform.ChangeStamp();
  if (slot.solidChild) {
    if (MatrixBelow(transform, bodies[slot.body].physicsBody->GetTransform()) != slot.matrixBelowBody ||
        transform.GetLossyScale() != slot.scale)
      MarkColliderDirty(i);
    return;
  }
  const Mat4& parentMatrix = WorldMatrixOf(slot.parent);
  const LocalPose local = LocalPoseOf(transform);
  if (local == slot.local && parentMatrix == slot.parentMatrix) return;
  if (transform.GetLossyScale() != slot.scale) {
    MarkColliderDirty(i);
    return;
  }
  const bool staticSolid = !slot.trigger;
  if (staticSolid) WakeBodiesNear(*slot.object);
  slot.parentMatrix = parentMatrix;
  slot.local = local;
  slot.object->setWorldTransform(
      ShapePose(parentMatrix * LocalMatrix(local), transform.GetRotation(), slot.geometry.center));
  bullet.updateSingleAabb(slot.object.get());
  if (staticSolid) WakeBodiesNear(*slot.object);
}

void PhysicsWorld::Impl::SyncBodiesToTransforms() {
  for (BodySlot& slot : bodies) {
    if (!slot.physicsBody || !slot.inWorld) continue;
    PhysicsBody& physicsBody = *slot.physicsBody;
    const bool commanded = physicsBody.movePosition_ || physicsBody.moveRotation_;
    physicsBody.movePosition_.reset();
    physicsBody.moveRotation_.reset();
    // a sleeping body did not move; a kinematic one moved only if it was told to
    if (slot.applied.kinematic ? !commanded : !slot.body->isActive()) continue;
    const btTransform& pose = slot.body->getWorldTransform();
    Transform& transform = physicsBody.GetTransform();
    transform.SetPose(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // read back, so that rounding in the hierarchy does not look like a move next step
    slot.position = transform.GetPosition();
    slot.rotation = transform.GetRotation();
    slot.seenStamp = transform.ChangeStamp();
  }
}

}  // namespace engine
