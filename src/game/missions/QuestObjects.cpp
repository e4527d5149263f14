/*
 * Starts a quest when the vehicle the player is driving enters a target. OnEnterTrigger sorts out
 * other objects, parked vehicles and vehicles the quest is not made for, TriggerAction then
 * enables the quest and hides the targets, and stopping the vehicle comes last. QuestObjects holds
 * the list of targets and publishes itself in Start, so Current finds it only after that. The same
 * list is switched on again by CompleteQuest.
 */
#include "game/missions/QuestObjects.h"

#include <string>

#include "game/core/Constants.h"
#include "game/missions/QuestDisplay.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Log.h"

namespace game {

namespace {

// Helicopters have no case here, so like any untagged object they give None and start no quest
// from a target.
DriveableCategory KindOf(const engine::SceneObject& vehicle) {
  if (vehicle.HasTag(Constants::PlayerBikeTag)) return DriveableCategory::Bike;
  if (vehicle.HasTag(Constants::PlayerCarTag)) return DriveableCategory::Car;
  if (vehicle.HasTag(Constants::PlayerTankTag)) return DriveableCategory::Tank;
  return DriveableCategory::None;
}

}  // namespace

void QuestObject::OnEnterTrigger(engine::Collider& other) {
  const engine::SceneObject& vehicle = other.GetSceneObject();
  const DriveableCategory kind = KindOf(vehicle);
  if (kind == DriveableCategory::None) return;
  // a vehicle left standing in the target (its driver got out) starts nothing
  const Driver* driver = Driver::Instance.Get();
  // The kind has to match and the driver has to be seated: a bike pushed into the target by the
  // player's car is Bike against Car and is ignored. Without a Driver this check is skipped.
  if (driver && (driver->Driving() != kind || !driver->IsSeated())) return;
  // a mission starts only with the vehicle its brief names
  const Controllers* hub = Controllers::Instance.Get();
  // A missing hub or an index outside the list passes this test, and TriggerAction then reports
  // it.
  if (hub && QuestIndex >= 0 && QuestIndex < static_cast<int>(hub->Quests.size()) &&
      !hub->Quests[static_cast<std::size_t>(QuestIndex)].IsFor(kind))
    return;
  const bool bike = kind == DriveableCategory::Bike;
  engine::PhysicsBody* body = other.GetAttachedBody();
  if (!body) {
    engine::Log::Error("QuestObject on " + GetTransform().Path() + ": " + vehicle.GetTransform().Path() +
                       " has no body, no quest is started");
    return;
  }
  // Stored before the call because TriggerAction takes the vehicle to turn from this member.
  Body = body;
  TriggerAction();
  // Read from the handle again, since quest code has run in between; if it is empty now, there is
  // nothing left to stop.
  engine::PhysicsBody* touched = Body.Get();
  if (!touched) return;
  // A bike is stopped by switching its object off and on, a car or tank just by setting its
  // velocity to zero.
  if (bike) ResetBike(*touched);
  else touched->SetVelocity(engine::Vectors::Zero);
}

void QuestObject::TriggerAction() {
  Controllers* hub = QuestHub("QuestObject");
  if (!hub) return;
  if (QuestIndex < 0 || QuestIndex >= static_cast<int>(hub->Quests.size())) {
    // hiding the targets for a quest that cannot start would leave the level without any
    engine::Log::Error("QuestObject on " + GetTransform().Path() + ": no quest at index " + std::to_string(QuestIndex) +
                       " (the list holds " + std::to_string(hub->Quests.size()) + "), the target stays");
    return;
  }
  hub->EnableQuest(QuestIndex, true);
  // Copies the target's whole rotation, not just its heading, so a tilted target tilts the vehicle
  // too.
  if (engine::PhysicsBody* body = Body.Get()) body->GetTransform().SetRotation(GetTransform().GetRotation());
  QuestObjects* root = Root.Get();
  if (!root) root = GetSceneObject().FindInParents<QuestObjects>();
  // Hiding comes after the quest is enabled and the vehicle turned, because it also switches off
  // this target if the set lists it.
  if (root) root->DisableAllObjects();
  else engine::Log::Error("QuestObject on " + GetTransform().Path() + ": Root is missing, the targets stay visible");
}

void QuestObject::Describe(engine::TypeBuilder<QuestObject>& t) {
  t.Field("Root", &QuestObject::Root);
  t.Field("QuestIndex", &QuestObject::QuestIndex);
}
ENGINE_REGISTER_COMPONENT(QuestObject)

void QuestObjects::Start() { Instance = this; }

QuestObjects* QuestObjects::Current() {
  QuestObjects* set = Instance.Get();
  if (!set) engine::Log::Error("QuestObjects Is Not Initialized");
  return set;
}

void QuestObjects::EnableAllObjects() { SetAllActive(true); }

void QuestObjects::DisableAllObjects() { SetAllActive(false); }

void QuestObjects::SetAllActive(bool active) {
  for (std::size_t i = 0; i < QuestObject.size(); ++i) {
    // The member QuestObject hides the class of the same name in this scope, so the type needs its
    // namespace. A missing entry is logged and the remaining targets are still switched.
    if (game::QuestObject* target = QuestObject[i].Get()) target->GetSceneObject().SetActive(active);
    else engine::Log::Error("QuestObjects on " + GetTransform().Path() + ": target " + std::to_string(i) + " is missing");
  }
}

void QuestObjects::Describe(engine::TypeBuilder<QuestObjects>& t) {
  t.Field("QuestObject", &QuestObjects::QuestObject);
  t.Operation("EnableAllObjects", &QuestObjects::EnableAllObjects);
  t.Operation("DisableAllObjects", &QuestObjects::DisableAllObjects);
}
ENGINE_REGISTER_COMPONENT(QuestObjects)

}  // namespace game
