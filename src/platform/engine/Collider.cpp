/*
 * Connects colliders to the physics service and turns their fields into the shape description that
 * physics works from. Enabling registers a collider, disabling removes it, and destruction has its
 * pending exits delivered. Geometry builds a fresh value from the current fields on each call, so
 * no copy here can go stale.
 */
#include "platform/engine/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsWorld.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace engine {

Rigidbody* Collider::GetAttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { World::Current().Service<PhysicsWorld>().AddCollider(*this); }

// Unlike OnEnable, this accepts a world without the physics service; there is then nothing to
// unregister from.
void Collider::OnDisable() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->RemoveCollider(*this);
}

// Runs while the collider still exists, so the reference handed to physics is valid during the
// delivery.
void Collider::OnDestroy() {
  if (auto* physics = World::Current().FindService<PhysicsWorld>()) physics->DeliverPendingExits(*this);
}

// Defined here and not in the header, so a Describe in another source file could not link against
// it.
template <class T>
void Collider::DescribeCollider(TypeBuilder<T>& t) {
  // the members live in Collider, so the field type is spelled out
  t.template Field<bool>("isTrigger", &T::isTrigger);
  t.template Field<Vec3>("center", &T::center);
}

ColliderGeometry BoxCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Box;
  geometry.center = center;
  geometry.size = size;
  return geometry;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCollider(t);
  t.Field("size", &BoxCollider::size);
}

// Size, height and direction keep their ColliderGeometry defaults, so two sphere geometries
// compare equal exactly when centre and radius do.
ColliderGeometry SphereCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Sphere;
  geometry.center = center;
  geometry.radius = radius;
  return geometry;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &SphereCollider::radius);
}

ColliderGeometry CapsuleCollider::Geometry() const {
  ColliderGeometry geometry;
  geometry.kind = ColliderGeometry::Kind::Capsule;
  geometry.center = center;
  geometry.radius = radius;
  geometry.height = height;
  geometry.direction = direction;
  return geometry;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCollider(t);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

ENGINE_REGISTER_COMPONENT(BoxCollider)
ENGINE_REGISTER_COMPONENT(SphereCollider)
ENGINE_REGISTER_COMPONENT(CapsuleCollider)

}  // namespace engine
