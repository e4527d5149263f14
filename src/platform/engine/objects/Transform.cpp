/*
 * Holds the local pose as the source and derives world values through the chain of parents. World
 * setters convert into the parent's space and end in the local setters, whose MarkMoved restamps
 * the subtree and drops its matrices; WorldMatrix rebuilds them on demand. SetParent relinks both
 * sides before it tells the world.
 */
#include "platform/engine/objects/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"

namespace engine {

Vec3 Transform::GetPosition() const {
  return parent_ ? Vec3(parent_->WorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vec3& position) {
  SetLocalPosition(parent_ ? parent_->ToLocalPoint(position) : position);
}

Quat Transform::GetRotation() const {
  return parent_ ? glm::normalize(parent_->GetRotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quat& rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left: under a parent
  // turned 90 degrees about Y, a wanted 120 about Y is stored as 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->GetRotation()) * rotation : rotation);
}

void Transform::SetPose(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::GetLossyScale() const { return parent_ ? parent_->GetLossyScale() * localScale_ : localScale_; }

namespace {
// One counter serves all transforms and starts at 1, so a later change has a higher stamp.
std::uint64_t NextChangeStamp() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

Transform::Transform(SceneObject& owner) : owner_(&owner), changeStamp_(NextChangeStamp()) {}

const Mat4& Transform::WorldMatrix() const {
  if (!worldMatrixValid_) {
    // Applied right to left: scale, then rotation, then translation, so the offset is neither
    // scaled nor turned by the transform's own values.
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldMatrixValid_ = true;
  }
  return worldMatrix_;
}

void Transform::MarkMoved() {
  changeStamp_ = NextChangeStamp();
  worldMatrixValid_ = false;
  // The flag keeps the object from being listed twice before the list is taken.
  if (reportsMoves_ && !moveReported_) {
    moveReported_ = true;
    World::Current().ReportMoved(*owner_);
  }
  // Descends even where the matrix is already invalid, because each descendant also needs a new
  // stamp and its own report.
  for (Transform* child : children_) child->MarkMoved();
}

Vec3 Transform::ToWorldPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::ToLocalPoint(const Vec3& world) const {
  return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the transform itself, so parenting to itself is refused too; a cycle would
  // make the walks up the parents endless.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("cannot parent \"" + owner_->GetName() + "\" under its own descendant \"" +
               parent->owner_->GetName() + "\"");
    return;
  }
  // Read before detaching, because these getters go through the old parent.
  const Vec3 worldPosition = GetPosition();
  const Quat worldRotation = GetRotation();
  const Vec3 worldScale = GetLossyScale();
  Transform* oldParent = parent_;
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Drops matrices built under the old parent; without worldPositionStays nothing later in this
  // method would.
  MarkMoved();
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const Vec3 parentScale = parent_ ? parent_->GetLossyScale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 is stored as 3.
    SetLocalScale(worldScale / parentScale);
  }
  World::Current().OnParentChanged(*owner_, oldParent);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

Transform& Transform::GetRoot() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("\"" + owner_->GetName() + "\" has no child " + std::to_string(index) + " (it has " +
               std::to_string(ChildCount()) + ")");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    // "Block 1/Lamp" takes "Block 1" first, then "Lamp" among its children. The first child of a
    // given name is followed with no return to a later namesake, and an empty path yields this
    // transform.
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    auto it = std::find_if(current->children_.begin(), current->children_.end(),
                           [&](const Transform* child) { return child->owner_->GetName() == name; });
    if (it == current->children_.end()) return nullptr;
    current = *it;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

std::string Transform::Path() const {
  return parent_ ? parent_->Path() + "/" + owner_->GetName() : owner_->GetName();
}

}  // namespace engine
