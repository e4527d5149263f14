/*
 * Probes a small sphere at the parent's position for trigger boxes, takes the one nearest on the
 * ground plane and sets the object's x and z scale from it. Start has to run first, because it
 * saves the scale that serves as the fallback and as the height.
 */
#include "game/utilities/TriggerRing.h"

#include <algorithm>
#include <limits>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Physics.h"

namespace game {

namespace {
// How far above the marker's foot the trigger is looked for, and how wide.
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeRadius = 0.25f;
}  // namespace

void TriggerRing::Start() { ownScale_ = GetTransform().GetLocalScale(); }

void TriggerRing::OnAfterFrame() {
  const engine::Transform* marker = GetTransform().GetParent();
  if (!marker) return;
  const engine::Vec3 foot = marker->GetPosition();
  const engine::BoxCollider* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (engine::Collider* collider :
       engine::Physics::CollidersInSphere(foot + engine::Vectors::Up * kProbeHeight, kProbeRadius, {.hitTriggers = true})) {
    const auto* box = dynamic_cast<const engine::BoxCollider*>(collider);
    if (!box || !box->IsTrigger()) continue;
    const engine::Vec3 centre = box->GetTransform().GetPosition();
    // Height is left out, so a tall box whose centre lies far above the foot still counts as near.
    const float distance = glm::length(engine::Vec3(centre.x - foot.x, 0.0f, centre.z - foot.z));
    if (distance < nearestDistance) {
      nearest = box;
      nearestDistance = distance;
    }
  }
  // Starting from the saved scale, not the current one, lets the ring return to its own size once
  // no trigger is found.
  engine::Vec3 scale = ownScale_;
  if (nearest) {
    const engine::Vec3 size = nearest->GetSize() * nearest->GetTransform().GetLossyScale();
    // The shorter side decides, so the circle does not reach past the box: a footprint of 4 by 6
    // gives 4.
    scale.x = scale.z = std::min(size.x, size.z);
  }
  if (scale != GetTransform().GetLocalScale()) GetTransform().SetLocalScale(scale);
}

void TriggerRing::Describe(engine::TypeBuilder<TriggerRing>&) {}
ENGINE_REGISTER_COMPONENT(TriggerRing)

}  // namespace game
