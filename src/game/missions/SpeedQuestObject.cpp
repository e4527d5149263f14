/*
 * Times how long a player car or bike keeps its speed up inside a trigger and completes the
 * current quest once that time has run out. Enabling the zone draws the hold time and prepares the
 * display. Each stay call then either counts down or, on a slow reading, gives the full time back.
 * The bar is shared through the Controllers hub, so the fill has to be changed wherever TimeLeft
 * is.
 */
#include "game/missions/SpeedQuestObject.h"

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/missions/QuestDisplay.h"
#include "game/player/Controllers.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/car/CarController.h"

namespace game {

namespace {
constexpr int kMinCheckTime = 3;
}

void SpeedQuestObject::OnEnable() { ResetTimer(); }

void SpeedQuestObject::ResetTimer() {
  // With the default MaxCheckTime of 10 the draw gives 3 to 9. TotalTime keeps the drawn value as
  // the restart value and as the divisor for the bar, while TimeLeft runs down.
  TotalTime = engine::Random::Range(kMinCheckTime, MaxCheckTime);
  TimeLeft = static_cast<float>(TotalTime);
  Controllers* hub = QuestHub("SpeedQuestObject");
  if (engine::Image* fill = Fill()) fill->SetFillAmount(1.0f);
  else if (hub) engine::Log::Error("SpeedQuestObject: Controllers.TimeFill is missing");
  GameManager* manager = GameManager::Instance.Get();
  if (engine::Text* text = manager ? manager->InstructionsText.Get() : nullptr)
    text->SetText(text->GetText() + FormatText(" FOR {0} SECONDS", {DecimalText(TimeLeft)}));
  else engine::Log::Error("SpeedQuestObject: no GameManager instruction text to name the hold time in");
  if (engine::SceneObject* bar = hub ? hub->TimeBar.Get() : nullptr) bar->SetActive(true);
  else if (hub) engine::Log::Error("SpeedQuestObject: Controllers.TimeBar is missing");
}

void SpeedQuestObject::OnStayInTrigger(engine::Collider& other) {
  const engine::SceneObject& vehicle = other.GetSceneObject();
  if (!vehicle.HasTag(Constants::PlayerCarTag) && !vehicle.HasTag(Constants::PlayerBikeTag)) return;
  engine::PhysicsBody* body = other.GetAttachedBody();
  if (const auto* car = vehicle.Get<packages::CarController>(); car && car->engineRunning) {
    // Stored before the speed test because SpeedCheckTimer stops the vehicle through this
    // reference.
    Body = body;
    if (car->GetSpeed() >= TargetSpeed) SpeedCheckTimer(DriveableCategory::Car);
    else RestartHold();
  }
  // The bike controller is looked up on the attached body, not on the collider's own object as for
  // the car, so a bike collider without a body is not timed.
  if (const auto* bike = body ? body->Get<packages::BikeController>() : nullptr; bike && bike->IsEnabled()) {
    Body = body;
    if (bike->GetSpeed() >= TargetSpeed) SpeedCheckTimer(DriveableCategory::Bike);
    else RestartHold();
  }
}

void SpeedQuestObject::RestartHold() {
  TimeLeft = static_cast<float>(TotalTime);
  if (engine::Image* fill = Fill()) fill->SetFillAmount(1.0f);
}

engine::Image* SpeedQuestObject::Fill() {
  const Controllers* hub = Controllers::Instance.Get();
  return hub ? hub->TimeFill.Get() : nullptr;
}

void SpeedQuestObject::SpeedCheckTimer(DriveableCategory Vehicle) {
  const float step = engine::Time::FrameSeconds();
  TimeLeft -= step;
  // Takes the same share off the bar as off the time: with a total of 5 and a step of 0.02 the
  // fill drops by 0.004, so both reach zero after about 250 steps.
  if (engine::Image* fill = Fill()) fill->SetFillAmount(fill->GetFillAmount() - step / static_cast<float>(TotalTime));
  if (TimeLeft > 0.0f) return;
  Controllers* hub = QuestHub("SpeedQuestObject");
  if (!hub) return;
  // The vehicle is halted before the quest completes. Without a hub the method has already
  // returned, so neither happens.
  if (engine::PhysicsBody* body = Body.Get()) {
    if (Vehicle == DriveableCategory::Bike) ResetBike(*body);
    else body->SetVelocity(engine::Vectors::Zero);
  }
  if (Quest* quest = CurrentListQuest(*hub, "SpeedQuestObject")) CompleteQuest(*hub, *quest, "SpeedQuestObject");
}

void SpeedQuestObject::Describe(engine::TypeBuilder<SpeedQuestObject>& t) {
  t.Field("TargetSpeed", &SpeedQuestObject::TargetSpeed);
  t.Field("MaxCheckTime", &SpeedQuestObject::MaxCheckTime);
}
ENGINE_REGISTER_COMPONENT(SpeedQuestObject)

}  // namespace game
