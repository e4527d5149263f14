/*
 * Ties collider components to the physics world of the current world: enabling registers one,
 * disabling removes it and destroying it sends out its pending trigger exits. The header's setters
 * and field edits end in ShapeChanged, which passes the change on only for a collider that holds a
 * slot. Geometry() returns a snapshot of the shape by value, in local space with the object's
 * scale left out.
 */
#include "platform/engine/physics/Collider.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsBody* Collider::GetAttachedBody() const { return GetSceneObject().FindInParents<PhysicsBody>(); }

void Collider::OnEnable() { World::Current().Service<PhysicsWorld>().AddCollider(*this); }

// FindService can give null here, and then there is no registration to undo.
void Collider::OnDisable() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->DeliverPendingExits(*this);
}

void Collider::ShapeChanged() {
  // one not yet registered is built from its fields when it is
  if (slot_ < 0) return;
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->ColliderChanged(*this);
}

// A template because each concrete collider is described through its own TypeBuilder<T>; its
// Describe calls this for the shared fields, then adds its own.
template <class T>
void Collider::DescribeCollider(TypeBuilder<T>& t) {
  // the members live in Collider, so the field type is spelled out
  t.template Field<bool>("isTrigger", &Collider::isTrigger_);
  t.template Field<Vec3>("center", &Collider::center_);
}

// Radius, height and direction keep their defaults, so two box geometries compare unequal only
// through center or size.
ColliderGeometry BoxCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Box;
  geometry.center = GetCenter();
  geometry.size = size_;
  return geometry;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCollider(t);
  t.Field("size", &BoxCollider::size_);
}

ColliderGeometry SphereCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Sphere;
  geometry.center = GetCenter();
  geometry.radius = radius_;
  return geometry;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &SphereCollider::radius_);
}

ColliderGeometry CapsuleCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Capsule;
  geometry.center = GetCenter();
  geometry.radius = radius_;
  // The height includes both caps: with the defaults, height 2 and radius 0.5 leave a straight
  // part of 2 - 2 * 0.5 = 1.
  geometry.height = height_;
  geometry.direction = direction_;
  return geometry;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &CapsuleCollider::radius_);
  t.Field("height", &CapsuleCollider::height_);
  t.Field("direction", &CapsuleCollider::direction_);
}

ENGINE_REGISTER_COMPONENT(BoxCollider)
ENGINE_REGISTER_COMPONENT(SphereCollider)
ENGINE_REGISTER_COMPONENT(CapsuleCollider)

}  // namespace engine
