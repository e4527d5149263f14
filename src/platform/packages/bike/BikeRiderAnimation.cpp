/*
 * Tracks how far the rider's limbs are pulled to the bike and whether the bike has fallen.
 * OnAfterFrame advances both states, and the getters expose them together with target positions
 * that fall back to another object when a reference is unset.
 */
#include "platform/packages/bike/BikeRiderAnimation.h"

#include <cmath>
#include <initializer_list>

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

namespace packages {

namespace {
// Seconds for the limbs to reach their targets after mounting.
constexpr float kBlendSeconds = 0.25f;
}  // namespace

namespace {
engine::Vec3 FirstSet(std::initializer_list<const engine::SceneObject*> candidates, const engine::Transform& last) {
  for (const engine::SceneObject* candidate : candidates)
    if (candidate) return candidate->GetTransform().GetPosition();
  return last.GetPosition();
}
}  // namespace

engine::Vec3 BikeRiderAnimation::LimbTarget(RiderLimb limb) const {
  // The order must match RiderLimb, whose value is the index here.
  const engine::Ref<engine::SceneObject>* targets[] = {&rightHand, &leftHand, &rightFoot, &leftFoot};
  return FirstSet({targets[static_cast<int>(limb)]->Get(), playerPos.Get()}, GetTransform());
}

engine::Vec3 BikeRiderAnimation::CrashPoint() const {
  return FirstSet({eventPoint.Get(), bikeBody.Get()}, GetTransform());
}

void BikeRiderAnimation::OnEnable() {
  weight_ = 0.0f;
  // Cleared on enable, so a bike already lying down counts as a new crash on the next frame.
  crashed_ = false;
}

void BikeRiderAnimation::OnDisable() { weight_ = 0.0f; }

void BikeRiderAnimation::OnAfterFrame() {
  // A linear rise: a 0.05 s frame adds 0.2, reaching full weight in five frames.
  weight_ = engine::MoveTowards(weight_, 1.0f, engine::Time::FrameSeconds() / kBlendSeconds);
  const engine::SceneObject* bike = bikeBody.Get();
  if (!bike) return;
  // Rounding can push the up component just past 1, where acos gives NaN and both tilt tests below
  // would fail.
  const float tilt = glm::degrees(std::acos(glm::clamp(bike->GetTransform().Up().y, -1.0f, 1.0f)));
  // Two thresholds keep a wobble near the limit from replaying the sound: at 60 degrees a crash
  // starts above 60 and clears only below 30, so 45 changes nothing.
  if (!crashed_ && tilt > crashAngle) {
    crashed_ = true;
    if (engine::AudioSource* sound = crashSound.Get()) sound->Play();
  } else if (crashed_ && tilt < crashAngle * 0.5f) {
    crashed_ = false;  // stood up again: the next fall is another crash
  }
}

void BikeRiderAnimation::Describe(engine::TypeBuilder<BikeRiderAnimation>& t) {
  t.Field("rightHand", &BikeRiderAnimation::rightHand);
  t.Field("leftHand", &BikeRiderAnimation::leftHand);
  t.Field("rightFoot", &BikeRiderAnimation::rightFoot);
  t.Field("leftFoot", &BikeRiderAnimation::leftFoot);
  t.Field("playerPos", &BikeRiderAnimation::playerPos);
  t.Field("bikeBody", &BikeRiderAnimation::bikeBody);
  t.Field("eventPoint", &BikeRiderAnimation::eventPoint);
  t.Field("crashSound", &BikeRiderAnimation::crashSound);
  t.Field("crashAngle", &BikeRiderAnimation::crashAngle);
}
ENGINE_REGISTER_COMPONENT(BikeRiderAnimation)

}  // namespace packages
