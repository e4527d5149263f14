#pragma once
// The rider's pose on a bike, on the rider (the officer). While enabled it pulls the limbs to
// the bike's targets (the renderer poses them from LimbTarget and Weight) and plays the crash
// sound when the bike falls over.
#include "platform/engine/audio/Audio.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

enum class RiderLimb { RightHand, LeftHand, RightFoot, LeftFoot };

class BikeRiderAnimation : public engine::Behaviour {
 public:
  /// Limb targets on the bike (grips and foot rests).
  engine::Ref<engine::SceneObject> rightHand;
  engine::Ref<engine::SceneObject> leftHand;
  engine::Ref<engine::SceneObject> rightFoot;
  engine::Ref<engine::SceneObject> leftFoot;
  /// The rider's place on the bike.
  engine::Ref<engine::SceneObject> playerPos;
  /// The bike body, whose tilt the rider follows.
  engine::Ref<engine::SceneObject> bikeBody;
  /// The bike's event point: where a crash happens (for effects).
  engine::Ref<engine::SceneObject> eventPoint;
  engine::Ref<engine::AudioSource> crashSound;
  /// Tilt from upright, degrees, that counts as a crash.
  float crashAngle = 60.0f;

  /// World position of a limb's target; the rider's place (`playerPos`, else the rider) when
  /// the target is unset.
  engine::Vec3 LimbTarget(RiderLimb limb) const;
  /// World position of the event point, else of the bike body, else of the rider.
  engine::Vec3 CrashPoint() const;
  /// How far (0 to 1) the limbs are pulled to their targets: rises while enabled.
  float Weight() const { return weight_; }
  bool HasCrashed() const { return crashed_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<BikeRiderAnimation>& t);

 private:
  float weight_ = 0.0f;
  bool crashed_ = false;
};

}  // namespace packages
