#include "platform/packages/character/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace packages {

using engine::Vec3;

namespace {

// Animate() picks from this list by index, so the order from standing to running matters.
constexpr std::string_view kLocomotion[] = {"Idle", "Walk", "Run"};
constexpr float kCrossFadeSeconds = 0.2f;

bool IsLocomotion(std::string_view state) {
  for (std::string_view name : kLocomotion)
    if (state == name) return true;
  return false;
}

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// Knee height, where a bike's frame and a car's flank both stand.
constexpr float kProbeHeight = 0.6f;
// How far beyond the capsule's side a body counts as walked into.
constexpr float kProbeReach = 0.25f;

// His legs set his velocity every step, which would shove a parked car or bike of any weight:
// against a movable body he walks into, the part of `wanted` that presses into it is dropped,
// so he slides along it as he does along a wall.
Vec3 WithoutShoving(const Vec3& wanted, const engine::PhysicsBody& self, const Vec3& feet, float radius) {
  const float speed = glm::length(wanted);
  if (speed < 1e-4f) return wanted;
  const Vec3 ahead = wanted / speed;
  const Vec3 side = glm::cross(engine::Vectors::Up, ahead) * radius;
  Vec3 result = wanted;
  for (const float share : {-1.0f, 0.0f, 1.0f}) {
    engine::RayHit hit;
    const Vec3 origin = feet + engine::Vectors::Up * kProbeHeight + side * share;
    if (!engine::Physics::Raycast(origin, ahead, radius + kProbeReach, hit, {.ignoreBody = &self})) continue;
    const engine::PhysicsBody* other = hit.collider ? hit.collider->GetAttachedBody() : nullptr;
    if (!other || other->kinematic) continue;  // walls and moving platforms already hold their own
    const Vec3 normal = Flat(hit.normal);
    const float across = glm::dot(normal, normal);
    if (across < 1e-8f) continue;  // a floor or roof face: nothing to walk into
    const float into = glm::dot(result, normal);
    if (into < 0.0f) result -= normal * (into / across);
  }
  return result;
}

}  // namespace

void ThirdPersonCharacter::Move(const Vec3& move) {
  // Height is dropped before the length is measured. Longer vectors are cut to 1 and shorter ones
  // kept: (2, 0, 0) becomes (1, 0, 0), while (0.5, 0, 0) stays a walk.
  move_ = Flat(move);
  const float length = glm::length(move_);
  if (length > 1.0f) move_ /= length;
}

void ThirdPersonCharacter::Face(const Vec3& direction) { facing_ = Flat(direction); }

void ThirdPersonCharacter::OnCreate() {
  if (!Get<engine::PhysicsBody>() || !Get<engine::CapsuleCollider>() || !Get<engine::Animator>())
    engine::Log::Error("ThirdPersonCharacter on \"" + GetTransform().Path() +
                       "\" needs a PhysicsBody, a CapsuleCollider and an Animator on the same object");
  // a walking capsule never tips over; it turns only where Move() turns it
  if (auto* body = Get<engine::PhysicsBody>()) body->locked |= engine::Locked::Rotation;
}

void ThirdPersonCharacter::OnDisable() {
  move_ = Vec3(0.0f);
  facing_ = Vec3(0.0f);
  forward_ = 0.0f;
  turn_ = 0.0f;
}

void ThirdPersonCharacter::OnPhysicsStep() {
  auto* body = body_.Get(*this);
  if (!body) return;  // reported once in OnCreate
  const float dt = engine::Time::FrameSeconds();
  const auto& transform = GetTransform();
  const float pace = glm::length(move_);
  const Vec3 aim = pace > 1e-4f ? move_ : facing_;
  const Vec3 local = transform.ToLocalDirection(aim);
  const float angle = glm::length(aim) > 1e-4f ? std::atan2(local.x, local.z) : 0.0f;  // radians, right positive
  turn_ = angle / glm::pi<float>();
  forward_ = pace * std::max(0.0f, std::cos(angle));

  const float turnRate = engine::Lerp(stationaryTurnSpeed, movingTurnSpeed, forward_);
  const float step = std::clamp(glm::degrees(angle), -turnRate * dt, turnRate * dt);
  const engine::Quat rotation = glm::angleAxis(glm::radians(step), engine::Vectors::Up) * transform.GetRotation();

  // 0.5 is a walk, 1 a run
  const float speed = forward_ <= 0.5f ? forward_ * 2.0f * walkSpeed : engine::Lerp(walkSpeed, runSpeed, forward_ * 2.0f - 1.0f);
  Vec3 wanted = Flat(rotation * engine::Vectors::Forward) * speed;
  body->MoveRotation(rotation);
  if (body->kinematic) {
    body->MovePosition(transform.GetPosition() + wanted * dt);
    return;
  }
  if (const auto* capsule = capsule_.Get(*this))
    wanted = WithoutShoving(wanted, *body, transform.GetPosition(), capsule->GetRadius());
  const Vec3 velocity = body->GetVelocity();
  const Vec3 flat = engine::Lerp(Flat(velocity), wanted, 1.0f - std::exp(-acceleration * dt));
  body->SetVelocity({flat.x, velocity.y, flat.z});
}

void ThirdPersonCharacter::Update() {
  if (auto* animator = Get<engine::Animator>(); animator && animator->GetGraph()) Animate(*animator);
}

void ThirdPersonCharacter::Animate(engine::Animator& animator) {
  const engine::AnimatorGraph& graph = *animator.GetGraph();
  if (graph.FindParameter("Forward") >= 0) animator.SetFloat("Forward", forward_);
  if (graph.FindParameter("Turn") >= 0) animator.SetFloat("Turn", turn_);
  // The walk range reaches a little past 0.5, so a plain walk does not sit on the edge of running.
  const std::string_view wanted = forward_ < 0.05f ? kLocomotion[0] : forward_ <= 0.6f ? kLocomotion[1] : kLocomotion[2];
  if (graph.FindState(wanted) < 0) return;
  const engine::AnimatorStateInfo current = animator.GetCurrentStateInfo();
  if (current.IsName(wanted)) return;
  // never cut into a motion the game plays (boarding): only take over once it has played through
  if (IsLocomotion(current.name) || (!current.loop && current.normalizedTime >= 1.0f))
    animator.CrossFade(wanted, kCrossFadeSeconds);
}

void ThirdPersonCharacter::Describe(engine::TypeBuilder<ThirdPersonCharacter>& t) {
  t.Field("walkSpeed", &ThirdPersonCharacter::walkSpeed);
  t.Field("runSpeed", &ThirdPersonCharacter::runSpeed);
  t.Field("movingTurnSpeed", &ThirdPersonCharacter::movingTurnSpeed);
  t.Field("stationaryTurnSpeed", &ThirdPersonCharacter::stationaryTurnSpeed);
  t.Field("acceleration", &ThirdPersonCharacter::acceleration);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonCharacter)

}  // namespace packages
