#pragma once
// Colliders: the shapes physics sees.
//
// A solid collider on an object with a Rigidbody, or below one, is part of that body; the
// others are static. A trigger collider never pushes anything: after each physics step the
// behaviours on both sides hear OnTriggerEnter, OnTriggerStay (every step) and OnTriggerExit,
// once per pair of colliders. Disabling, deactivating or destroying a collider that overlaps
// something ends its pairs with OnTriggerExit. The object's world scale scales the shape.
// Field changes (center, size, isTrigger, ...) take effect at the next physics step.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Rigidbody;
template <class T>
class TypeBuilder;

/// A collider's shape in its object's local space, before the object's scale.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  Vec3 size{1.0f};      // box
  float radius = 0.5f;  // sphere and capsule
  float height = 2.0f;  // capsule, end to end
  int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
  friend bool operator==(const ColliderGeometry&, const ColliderGeometry&) = default;
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  /// Centre of the shape in the object's local space.
  Vec3 center{0.0f};

  /// The Rigidbody on this object or on its nearest ancestor that has one, or nullptr.
  Rigidbody* GetAttachedRigidbody() const;
  virtual ColliderGeometry Geometry() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& t);

 private:
  friend class PhysicsWorld;
  int slot_ = -1;  // registration in the physics world while enabled
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  /// End to end, caps included.
  float height = 2.0f;
  /// Axis of the capsule: 0 X, 1 Y, 2 Z.
  int direction = 1;
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
