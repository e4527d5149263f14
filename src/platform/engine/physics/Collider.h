#pragma once
// Colliders: the shapes physics sees.
//
// A solid collider on an object with a PhysicsBody, or below one, is part of that body; the
// others are static. A trigger collider never pushes anything: after each physics step the
// behaviours on both sides hear OnEnterTrigger, OnStayInTrigger (every step) and OnLeaveTrigger,
// once per pair of colliders. Disabling, deactivating or destroying a collider that overlaps
// something ends its pairs with OnLeaveTrigger. The object's world scale scales the shape.
// Shape changes (center, size, isTrigger, ...) take effect at the next physics step; they go
// through the setters so that the physics hears of them and never has to look at the still ones.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {

class PhysicsBody;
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
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { Change(isTrigger_, trigger); }
  /// Centre of the shape in the object's local space.
  Vec3 GetCenter() const { return center_; }
  void SetCenter(const Vec3& center) { Change(center_, center); }

  /// The PhysicsBody on this object or on its nearest ancestor that has one, or nullptr.
  PhysicsBody* GetAttachedBody() const;
  virtual ColliderGeometry Geometry() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnFieldSet() override { ShapeChanged(); }

 protected:
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& t);
  template <class V>
  void Change(V& field, const V& value) {
    if (field == value) return;
    field = value;
    ShapeChanged();
  }

 private:
  friend class PhysicsWorld;
  /// Has the physics rebuild the collider at its next step.
  void ShapeChanged();
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  int slot_ = -1;  // registration in the physics world while enabled
};

class BoxCollider : public Collider {
 public:
  Vec3 GetSize() const { return size_; }
  void SetSize(const Vec3& size) { Change(size_, size); }
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius) { Change(radius_, radius); }
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius) { Change(radius_, radius); }
  /// End to end, caps included.
  float GetHeight() const { return height_; }
  void SetHeight(float height) { Change(height_, height); }
  /// Axis of the capsule: 0 X, 1 Y, 2 Z.
  int GetDirection() const { return direction_; }
  void SetDirection(int direction) { Change(direction_, direction); }
  ColliderGeometry Geometry() const override;
  static void Describe(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
