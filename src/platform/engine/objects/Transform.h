#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// The world matrix is cached until the transform or one of its ancestors changes, and every
// change gives the transform and its descendants a new change stamp, so that those who mirror
// a pose (the physics) can tell at a glance whether it moved since they last looked. A
// transform that reports its moves also tells the world when that happens, so that those
// mirroring thousands of still poses look only at the few that moved.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/math/Math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner);
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *owner_; }

  Vec3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkMoved();
  }
  Quat GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkMoved();
  }
  Vec3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkMoved();
  }
  Vec3 GetLocalEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    MarkMoved();
  }

  Vec3 GetPosition() const;
  void SetPosition(const Vec3& position);
  Quat GetRotation() const;
  void SetRotation(const Quat& rotation);
  Vec3 GetEulerAngles() const { return ToEuler(GetRotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(FromEuler(degrees)); }
  /// World scale, ignoring any skew from rotated, non-uniformly scaled parents.
  Vec3 GetLossyScale() const;
  void SetPose(const Vec3& position, const Quat& rotation);

  Vec3 Forward() const { return GetRotation() * Vectors::Forward; }
  Vec3 Right() const { return GetRotation() * Vectors::Right; }
  Vec3 Up() const { return GetRotation() * Vectors::Up; }

  /// Cached until this transform or an ancestor changes.
  const Mat4& WorldMatrix() const;
  /// Changes whenever the world pose may have changed (this transform, an ancestor, the
  /// parent itself); never the same for two different poses of one transform.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  /// From now on each change of the world pose (its own, an ancestor's, a new parent) puts
  /// the object on the world's list of moved objects, once until the list is taken
  /// (World::TakeMovedObjects).
  void ReportMoves() { reportsMoves_ = true; }
  Vec3 ToWorldPoint(const Vec3& local) const;
  Vec3 ToLocalPoint(const Vec3& world) const;
  Vec3 ToWorldDirection(const Vec3& local) const { return GetRotation() * local; }
  Vec3 ToLocalDirection(const Vec3& world) const { return glm::inverse(GetRotation()) * world; }

  /// Moves by `delta` in world space.
  void Translate(const Vec3& delta) { SetPosition(GetPosition() + delta); }
  /// Rotates by Euler angles in degrees, around the local axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * FromEuler(degrees)); }
  /// Turns so that forward points at `target`.
  void LookAt(const Vec3& target, const Vec3& up = Vectors::Up) { SetRotation(LookRotation(target - GetPosition(), up)); }

  Transform* GetParent() const { return parent_; }
  /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
  /// A null parent makes the object a root of its scene. Parenting under a descendant is refused.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& GetRoot();

  int ChildCount() const { return static_cast<int>(children_.size()); }
  /// The child at `index`, or nullptr (with an error line) when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  bool IsChildOf(const Transform& ancestor) const;

  /// Finds a descendant by a relative path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  /// Path from the scene root ("City/Block 1/Lamp").
  std::string Path() const;

 private:
  friend class SceneObject;
  friend class World;
  void DetachFromParent();
  /// A new stamp here and below; the cached matrices below are dropped.
  void MarkMoved();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};
  mutable Mat4 worldMatrix_{1.0f};
  mutable bool worldMatrixValid_ = false;
  std::uint64_t changeStamp_;
  bool reportsMoves_ = false;
  bool moveReported_ = false;  // on the world's list of moved objects
};

}  // namespace engine
