#pragma once
// A speed zone: drive the police car or bike through it at or above a target speed, without
// a slow step, for a hold time drawn at random each time the zone is enabled.
#include "game/player/VehicleDescriptors.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Collider;
class Image;
class PhysicsBody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class SpeedQuestObject : public engine::Behaviour {
 public:
  /// In the unit of the vehicle controllers' speed readings.
  float TargetSpeed = 100.0f;
  /// Exclusive upper bound of the hold time, whole seconds; the lower bound is 3.
  int MaxCheckTime = 10;

  /// Draws the hold time, fills the time bar and names the time in the instruction.
  void OnEnable() override;
  void OnStayInTrigger(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<SpeedQuestObject>& t);

 private:
  void ResetTimer();
  /// The full hold time again: a slow step starts the hold over.
  void RestartHold();
  /// The time bar's fill image, or nullptr; quiet, as enabling the zone reported a missing one.
  static engine::Image* Fill();
  void SpeedCheckTimer(DriveableCategory Vehicle);

  engine::Ref<engine::PhysicsBody> Body;
  float TimeLeft = 0.0f;
  int TotalTime = 0;
};

}  // namespace game
