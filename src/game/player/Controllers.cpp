/*
 * Gives the level's other objects one shared place to reach vehicle controls, quests and reward
 * spawns. Callers find it through the static Instance, which is set on creation, so they have to
 * allow for an empty reference before that. Quest starts go through EnableQuest, which also
 * records the statics that later quest failures rely on. The vehicle buttons share one path: check
 * the index, show a rewarded video, then spawn the chosen template at the reward point.
 */
#include "game/player/Controllers.h"

#include "game/ads/AdsManagerWrapper.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/car/CarSettings.h"

namespace game {

void Controllers::OnCreate() {
  Instance = this;
  // touch pedals on a device; keys and axes while developing
  packages::CarSettings::Current().onScreenControls = !engine::Application::IsDevelopmentMode();
}

void Controllers::ReloadScene() { engine::Scenes::LoadInBackground(engine::Scenes::Active().name); }

// Only raises a flag; the button does not move the officer itself. The request waits until the car
// sequence picks it up.
void Controllers::BtnDismountCar() { DismountCar = true; }

ControllerObjects* Controllers::ControllerOf(int kindIndex) {
  // The size is cast to int so that the comparison stays signed. With four entries, indices 0 to 3
  // pass, while -1 and 4 are reported.
  if (kindIndex < 0 || kindIndex >= static_cast<int>(Controller.size())) {
    engine::Log::Error("Controllers on " + GetSceneObject().GetName() + ": no Controller entry for kind index " +
                       std::to_string(kindIndex) + " (the list holds " + std::to_string(Controller.size()) + ")");
    return nullptr;
  }
  // Points into the vector, so the result must not be kept across a change to the list.
  return &Controller[kindIndex];
}

namespace {

void SetActiveIfSet(const engine::Ref<engine::SceneObject>& object, bool active, const char* what) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(active);
  else engine::Log::Error(std::string("Controllers: ") + what + " is missing");
}

}  // namespace

void Controllers::EnableGetInButton(DriveableCategory Vehicle, bool State, bool IsRewarded) {
  const int index = KindIndex(Vehicle);
  // A category without an index has no button to switch and is skipped quietly, whereas a known
  // kind without an entry is reported by ControllerOf.
  if (index < 0) return;
  ControllerObjects* objects = ControllerOf(index);
  if (!objects) return;
  SetActiveIfSet(objects->GetInButton, State, "GetInButton");
  // State drives the button alone and IsRewarded the header alone, so a caller that wants the
  // header off has to pass false for IsRewarded.
  SetActiveIfSet(objects->AdHeader, IsRewarded, "AdHeader");
}

void Controllers::EnableQuest(int QuestIndex, bool Status) {
  if (QuestIndex < 0 || QuestIndex >= static_cast<int>(Quests.size())) {
    engine::Log::Error("Controllers.EnableQuest: no quest at index " + std::to_string(QuestIndex) + " (the list holds " +
                       std::to_string(Quests.size()) + ")");
    return;
  }
  // Both statics are set before SetActive because the quest's events are reported under
  // CurrentLog. CurrentQuest is also the index Driver uses to find the quest to fail.
  CurrentLog = Quests[QuestIndex].AnalyticLog;
  CurrentQuest = QuestIndex;
  Quests[QuestIndex].SetActive(Status, AnalyticEventType::Started);
}

// The first argument is the fixed kind index and must follow the order of VehicleTemplateLists: 0
// car, 1 bike, 2 helicopter, 3 tank.
void Controllers::BtnGetCar(int CarIndex) { GetVehicle(0, CarIndex, "BtnGetCar"); }
void Controllers::BtnGetBike(int BikeIndex) { GetVehicle(1, BikeIndex, "BtnGetBike"); }
void Controllers::BtnGetHelicopter(int HelicopterIndex) { GetVehicle(2, HelicopterIndex, "BtnGetHelicopter"); }
void Controllers::BtnGetTank(int TankIndex) { GetVehicle(3, TankIndex, "BtnGetTank"); }

void Controllers::GetVehicle(int kindIndex, int index, const char* operation) {
  // A bad index is caught before the ad: a player must not watch a video for nothing.
  const std::vector<engine::TemplateRef>* templates =
      kindIndex < static_cast<int>(VehicleTemplateLists.size()) ? &VehicleTemplateLists[kindIndex].Templates : nullptr;
  // A missing list and a bad index end the same way. With three templates, index 2 is the last one
  // accepted.
  if (!templates || index < 0 || index >= static_cast<int>(templates->size())) {
    engine::Log::Error(std::string("Controllers.") + operation + ": no vehicle vehicle at index " +
                       std::to_string(index) + " of VehicleTemplateLists[" + std::to_string(kindIndex) + "]");
    return;
  }
  // Taken by value and captured by value, so the later spawn does not depend on the list still
  // holding the same entries when the video ends.
  engine::TemplateRef vehicle = (*templates)[index];
  // Owned by this hub: the ad manager drops the spawn if the scene is gone when the reward comes.
  RewardHandler handler(*this, [this, vehicle] { SpawnRewardVehicle(vehicle); });
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    ads->ShowRewardedVideo(std::move(handler));
    return;
  }
  engine::Log::Error("AdsManagerWrapper Is Not Initialized");
  // In development mode a missing ad manager does not block the spawn: the reward is granted at
  // once. Elsewhere the press ends with the error line.
  if (engine::Application::IsDevelopmentMode()) handler();
}

void Controllers::SpawnRewardVehicle(const engine::TemplateRef& vehicle) {
  // Read when the reward arrives, not when the button is pressed, so the vehicle appears where the
  // point is at that moment.
  engine::SceneObject* point = RewardVehicleTransform.Get();
  if (!point) {
    engine::Log::Error("Controllers: RewardVehicleTransform is missing, " + vehicle.name + " is not spawned");
    return;
  }
  const engine::Transform& at = point->GetTransform();
  engine::CreateFromTemplate(vehicle, at.GetPosition(), at.GetRotation());
}

void Controllers::Describe(engine::TypeBuilder<Controllers>& t) {
  // The statics are left out here: they belong to the class, not to one placed object, and are set
  // by running code.
  t.Field("TimeBar", &Controllers::TimeBar);
  t.Field("TimeFill", &Controllers::TimeFill);
  t.Field("QuestPending", &Controllers::QuestPending);
  t.Field("StatsText", &Controllers::StatsText);
  t.Field("StatsObject", &Controllers::StatsObject);
  t.Field("HelicopterQuest", &Controllers::HelicopterQuest);
  t.Field("DismountCar", &Controllers::DismountCar);
  t.Field("Quests", &Controllers::Quests);
  t.Field("Controller", &Controllers::Controller);
  t.Field("VehicleTemplateLists", &Controllers::VehicleTemplateLists);
  t.Field("RewardVehicleTransform", &Controllers::RewardVehicleTransform);
  t.Operation("ReloadScene", &Controllers::ReloadScene);
  t.Operation("BtnDismountCar", &Controllers::BtnDismountCar);
  t.Operation("BtnGetCar", &Controllers::BtnGetCar);
  t.Operation("BtnGetBike", &Controllers::BtnGetBike);
  t.Operation("BtnGetHelicopter", &Controllers::BtnGetHelicopter);
  t.Operation("BtnGetTank", &Controllers::BtnGetTank);
}
ENGINE_REGISTER_COMPONENT(Controllers)

}  // namespace game
