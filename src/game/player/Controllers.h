#pragma once
// The in-level vehicle hub: per-kind cameras, driving controls and get-in buttons, the
// dismount request, the reward buttons that spawn vehicles after a rewarded video, and the
// quest list of the level with the quest statics.
#include <string>
#include <vector>

#include "game/player/Quest.h"
#include "game/player/VehicleDescriptors.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Controllers : public engine::Behaviour {
 public:
  /// Analytics name of the quest that runs or last ran; quest events are reported under it.
  static inline std::string CurrentLog;
  static inline int CurrentQuest = 0;
  /// True while a quest counts as running: leaving a vehicle then fails the level.
  static inline bool IsQuestActive = false;
  engine::Ref<engine::SceneObject> TimeBar;
  engine::Ref<engine::Image> TimeFill;
  bool QuestPending = false;
  engine::Ref<engine::Text> StatsText;
  engine::Ref<engine::SceneObject> StatsObject;
  Quest HelicopterQuest;
  /// Set by the dismount button, consumed by the car sequence once the officer is seated.
  bool DismountCar = false;
  static inline engine::Ref<Controllers> Instance;
  std::vector<Quest> Quests;
  /// By kind index: car, bike, helicopter, tank.
  std::vector<ControllerObjects> Controller;
  std::vector<VehicleTemplateList> VehicleTemplateLists;
  engine::Ref<engine::SceneObject> RewardVehicleTransform;

  void OnCreate() override;

  void ReloadScene();
  void BtnDismountCar();
  void EnableGetInButton(DriveableCategory Vehicle, bool State, bool IsRewarded);
  void EnableQuest(int QuestIndex, bool Status);
  void BtnGetCar(int CarIndex);
  void BtnGetBike(int BikeIndex);
  void BtnGetHelicopter(int HelicopterIndex);
  void BtnGetTank(int TankIndex);

  /// The controller objects of a kind index, or nullptr (one error line) when the list lacks it.
  ControllerObjects* ControllerOf(int kindIndex);

  static void Describe(engine::TypeBuilder<Controllers>& t);

 private:
  /// Rewarded video, then a copy of template `index` of kind `kindIndex` at the spawn point.
  void GetVehicle(int kindIndex, int index, const char* operation);
  void SpawnRewardVehicle(const engine::TemplateRef& vehicle);
};

}  // namespace game
