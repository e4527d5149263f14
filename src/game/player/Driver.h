#pragma once
// The on-foot officer: notices the boarding trigger he stands in, shows that kind's get-in
// button, boards on the get-in key (after a rewarded video for rewarded vehicles) and steps
// the boarding sequence of the vehicle once per frame until he is on foot again.
#include <cstdint>
#include <string>

#include "game/player/VehicleDescriptors.h"
#include "platform/engine/animation/AnimatorGraph.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"
// complete, so that readers of CarTarget can take the car's components
#include "platform/packages/car/CarController.h"

namespace engine {
class Animator;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace packages {
class BikeRiderAnimation;
}

namespace game {

class Controllers;
struct Quest;

/// Turns `current` towards `wanted` by at most `maxDegrees`, landing exactly on it when that
/// is enough or the two are already equal within float noise.
engine::Quat TurnTowards(const engine::Quat& current, const engine::Quat& wanted, float maxDegrees);

class Driver : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> m_Animator;
  game::ThirdPersonComponents ThirdPersonComponents;
  /// The on-foot graph, also played through car, helicopter and tank boarding.
  engine::AnimatorGraphRef ThirdPersonController;
  /// The bike being boarded or ridden.
  engine::Ref<packages::BikeController> BikeDrive;
  engine::AnimatorGraphRef BikeRiderController;
  engine::Ref<packages::BikeRiderAnimation> RiderAnimation;
  engine::Ref<engine::SceneObject> Pelvis;
  /// The car being boarded or driven (the car brake button acts on its body).
  static inline engine::Ref<packages::CarController> CarTarget;
  static inline const std::string HandleTriggerTag = "HandleTrigger";
  engine::Ref<engine::SceneObject> GetInParticles;
  /// The lights the sequences switch; empty from the start means no lights are ever switched.
  engine::Ref<engine::SceneObject> PoliceLights;
  static inline engine::Ref<Driver> Instance;
  bool inTank = false;
  engine::Ref<engine::SceneObject> currentTank;

  void OnCreate() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void Update() override;
  void OnStayInTrigger(engine::Collider& other) override;
  void OnLeaveTrigger(engine::Collider& other) override;

  /// Puts the current bike upright, 2 units above where it is.
  void BtnRespawnBike();
  /// Puts the vehicle he sits in back on its wheels, 2 units above where it is, heading kept and
  /// at rest (the bike as BtnRespawnBike does); nothing while he is on foot or getting in or out.
  /// The reset key (R) does the same.
  void BtnResetVehicle();
  static inline const std::string ResetKey = "R";
  /// One step of the car, helicopter and tank sequence.
  void GetinCar();
  /// One step of the bike sequence.
  void GetinBike();

  PlayerCarStatus CarStatus() const { return playerCarStatus; }
  PlayerBikeStatus BikeStatus() const { return playerBikeStatus; }
  /// Neither sequence runs.
  bool IsOnFoot() const { return !gettingOnCar && !gettingOnBike; }
  /// The kind being boarded, driven or left; None on foot.
  DriveableCategory Driving() const { return IsOnFoot() ? DriveableCategory::None : Vehicle; }
  /// At the controls of the vehicle driven, not getting in or out of it.
  bool IsSeated() const { return IsCarMounted || IsBikeMounted || IsHelicopterMounted; }
  /// The vehicle he is seated in (not boarding or leaving it), or nullptr.
  engine::SceneObject* SeatedVehicle() const;

  static void Describe(engine::TypeBuilder<Driver>& t);

 private:
  bool GetInPressed() const;
  void Board(VehicleComponents& descriptor);
  void OnBoardingReward(engine::Ref<VehicleComponents> descriptor);
  engine::Routine ReleaseRewardedPress();
  /// False (nothing changed) for a descriptor of no known kind.
  bool BeginBoarding(VehicleComponents& descriptor, bool hideSpeedQuest);
  void CloseBoarding(VehicleComponents& descriptor);
  void TakePoliceLights(VehicleComponents& descriptor);
  void SwitchPoliceLights(bool on);
  void SwitchSpeedQuest(bool on);

  // car, helicopter and tank sequence
  void SwitchVehicleCamera(Controllers& hub);
  void Seat(Controllers& hub);
  void RequestLeave(Controllers& hub);
  void Leave(Controllers& hub);
  void SwitchTankCamera(bool on);
  void AdvanceCar(PlayerCarStatus next);

  // shared by the sequences
  /// Switches an object the sequence needs; one error line naming `what` when it is missing.
  static void Switch(const engine::Ref<engine::SceneObject>& object, bool on, const char* what);
  static void Siren(bool on);
  /// Fails `quest` and ends the level; `hideStatsFirst` picks when the quest display goes.
  void FailQuest(Controllers& hub, Quest& quest, bool hideStatsFirst);
  void FailCurrentQuestIfActive(Controllers& hub, bool hideStatsFirst);
  bool MoveAndTurnTowards(const engine::Ref<engine::SceneObject>& point, const char* what);
  bool Reached(const engine::Ref<engine::SceneObject>& point) const;
  void TurnDoor(float degrees, float rate);
  /// Normalized time of the officer's current base-layer state (0 without an animator).
  float StateTime() const;
  void RestartState();
  void ReturnToFootParent();
  void StandUpright();

  bool IsRewardedVehicle = false;
  engine::Ref<engine::SceneObject> handleTrigger;
  engine::Ref<engine::SceneObject> door;
  engine::Ref<engine::SceneObject> sitPoint;
  bool gettingOnCar = false;
  bool gettingOnBike = false;
  PlayerCarStatus playerCarStatus = PlayerCarStatus::Idle;
  PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
  engine::Ref<packages::HelicopterController> Helicopter;
  engine::Ref<packages::TankController> Tank;
  engine::Ref<engine::SceneObject> HelicopterArrow;
  DriveableCategory Vehicle = DriveableCategory::None;
  bool IsCarMounted = false;
  bool IsBikeMounted = false;
  bool IsHelicopterMounted = false;
  bool IsRewardedPressed = false;

  // A key-down in a frame without a physics step is kept for the next step.
  std::uint64_t lastStepFrame_ = 0;
  bool pressCarried_ = false;
  bool stepPress_ = false;
};

}  // namespace game
