/*
 * Moves the player along an ordered list of trigger points and completes a quest at the end.
 * Enabling a run resets its index and shows the first point; a vehicle entering a point's trigger
 * makes CheckPoint advance the run, and the vehicle's tag decides which quest is completed.
 * CurrentIndex is the shared state: CheckPoint raises it, and the arrow falls back on it when its
 * own target is gone or inactive. Runs and arrows find each other through the Instance handles set
 * in OnEnable, so the arrow stays idle until some run has been enabled.
 */
#include "game/missions/Checkpoints.h"

#include <string>

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/missions/QuestDisplay.h"
#include "game/player/Controllers.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/trace/Log.h"

namespace game {

// --- Checkpoints --------------------------------------------------------------------------

void Checkpoints::OnEnable() {
  Instance = this;
  // Switching the run's object off and on again restarts it, because the index and the warning
  // flag are both reset here.
  CurrentIndex = 0;
  unguidedReported_ = false;
  const std::string count = std::to_string(Count());
  // a run that a quest started keeps the quest's own brief, which says where and with what
  if (!Controllers::IsQuestActive) {
    if (GameManager* manager = GameManager::Instance.Get())
      manager->ShowInstruction(FormatText("COLLECT ALL {0} CHECKPOINTS", {count}));
    else engine::Log::Error("Checkpoints: GameManager is not initialized, the instruction is not shown");
  }
  if (Controllers* hub = QuestHub("Checkpoints")) ShowStats(*hub, FormatText("COLLECTED 0/{0}", {count}));
  if (Points.empty()) engine::Log::Error("Checkpoints on " + GetTransform().Path() + " has no points");
  // An empty entry is logged by Point and skipped, so a gap in the list already shows up in the
  // log at the start of the run.
  for (int i = 0; i < Count(); ++i)
    if (engine::SceneObject* point = Point(i)) point->SetActive(i == 0);
}

engine::SceneObject* Checkpoints::Point(int index) const {
  // The range is tested before the list is indexed; a bad index and an empty entry both end as
  // nullptr and share the error line below.
  engine::SceneObject* point = index >= 0 && index < Count() ? Points[index].Get() : nullptr;
  if (!point)
    engine::Log::Error("Checkpoints on " + GetTransform().Path() + ": no point at index " + std::to_string(index) +
                       " (the run has " + std::to_string(Count()) + ")");
  return point;
}

Arrow* Checkpoints::GuideArrow() {
  Arrow* arrow = Arrow::Instance.Get();
  // Only the warning is limited by the flag. The arrow is looked up on each call, so one that is
  // enabled later in the run is still used.
  if (!arrow && !unguidedReported_) {
    unguidedReported_ = true;
    engine::Log::Warning("Checkpoints on " + GetTransform().Path() + ": no guide arrow in the scene, the run is not guided");
  }
  return arrow;
}

void Checkpoints::Describe(engine::TypeBuilder<Checkpoints>& t) {
  t.Field("Points", &Checkpoints::Points);
  t.Field("CurrentIndex", &Checkpoints::CurrentIndex);
}
ENGINE_REGISTER_COMPONENT(Checkpoints)

// --- CheckPoint ---------------------------------------------------------------------------

void CheckPoint::OnEnterTrigger(engine::Collider& other) {
  const engine::SceneObject& vehicle = other.GetSceneObject();
  // The tag is read from the collider's own object. Bike, car and tank complete the list quest, a
  // helicopter the hub's HelicopterQuest; other tags are ignored.
  if (vehicle.HasTag(Constants::PlayerBikeTag) || vehicle.HasTag(Constants::PlayerCarTag) ||
      vehicle.HasTag(Constants::PlayerTankTag))
    TriggerAction();
  else if (vehicle.HasTag(Constants::PlayerHelicopterTag))
    HelicopterTriggerAction();
}

Checkpoints* CheckPoint::Run() const {
  Checkpoints* run = Parent.Get();
  if (!run) run = GetSceneObject().FindInParents<Checkpoints>();
  if (!run) engine::Log::Error("CheckPoint on " + GetTransform().Path() + ": Parent is missing");
  return run;
}

// Does not check which point was entered, so it relies on only the current one being active. With
// 3 points, the first two entries raise the index to 1 and 2 and return false; the third hides the
// last point and the arrow and returns true, leaving the index at 2. An empty list counts as
// finished at once, since 0 >= -1.
bool CheckPoint::Advance(Checkpoints& run) {
  const int count = run.Count();
  if (run.CurrentIndex >= count - 1) {
    if (engine::SceneObject* last = run.Point(count - 1)) last->SetActive(false);
    if (Arrow* arrow = run.GuideArrow()) arrow->GetSceneObject().SetActive(false);
    return true;
  }
  if (SoundManager* sounds = SoundManager::Instance.Get()) sounds->PlayCheckPointSound();
  else engine::Log::Error("CheckPoint: SoundManager is not initialized, no checkpoint sound");
  ++run.CurrentIndex;
  engine::SceneObject* next = run.Point(run.CurrentIndex);
  if (next) next->SetActive(true);
  // An empty entry clears the target here; the arrow then looks the point up itself in
  // OnPhysicsStep.
  if (Arrow* arrow = run.GuideArrow()) arrow->Target = next;
  if (engine::SceneObject* reached = run.Point(run.CurrentIndex - 1)) reached->SetActive(false);
  // With 3 points this shows 1/3 and 2/3. The last point returns earlier, and CompleteQuest hides
  // the line.
  if (Controllers* hub = QuestHub("CheckPoint"))
    ShowStats(*hub, FormatText("COLLECTED : {0}/{1}", {std::to_string(run.CurrentIndex), std::to_string(count)}));
  return false;
}

void CheckPoint::TriggerAction() {
  Controllers* hub = QuestHub("CheckPoint");
  Checkpoints* run = Run();
  // Advance stands last in the test because it changes the run: without a hub or a run, nothing
  // moves on.
  if (!hub || !run || !Advance(*run)) return;
  if (Quest* quest = CurrentListQuest(*hub, "CheckPoint")) CompleteQuest(*hub, *quest, "CheckPoint");
}

void CheckPoint::HelicopterTriggerAction() {
  Controllers* hub = QuestHub("CheckPoint");
  Checkpoints* run = Run();
  if (!hub || !run || !Advance(*run)) return;
  // This quest is a member of the hub and not an entry of its list, so no index has to be checked.
  CompleteQuest(*hub, hub->HelicopterQuest, "CheckPoint");
}

void CheckPoint::Describe(engine::TypeBuilder<CheckPoint>& t) { t.Field("Parent", &CheckPoint::Parent); }
ENGINE_REGISTER_COMPONENT(CheckPoint)

// --- Arrow --------------------------------------------------------------------------------

void Arrow::OnEnable() { Instance = this; }

void Arrow::OnPhysicsStep() {
  const Checkpoints* run = Checkpoints::Instance.Get();
  if (!run) return;
  engine::SceneObject* target = Target.Get();
  // An arrow that starts without a target, or whose target was switched off, takes the run's
  // current point here and keeps it for the following steps.
  if (!target || !target->IsActiveInHierarchy()) {
    // no error line for a missing point here: it would repeat every step (the run reports it)
    const int index = run->CurrentIndex;
    target = index >= 0 && index < run->Count() ? run->Points[index].Get() : nullptr;
    Target = target;
  }
  if (target) GetTransform().LookAt(target->GetTransform().GetPosition());
}

void Arrow::Describe(engine::TypeBuilder<Arrow>& t) { t.Field("Target", &Arrow::Target); }
ENGINE_REGISTER_COMPONENT(Arrow)

// --- Checkpoint ---------------------------------------------------------------------------

void Checkpoint::OnEnterTrigger(engine::Collider& /*other*/) {
  engine::Log::Info("Activate");
  CheckpointActivated.Run();
}

void Checkpoint::Describe(engine::TypeBuilder<Checkpoint>& t) {
  t.Field("CheckpointActivated", &Checkpoint::CheckpointActivated);
}
ENGINE_REGISTER_COMPONENT(Checkpoint)

}  // namespace game
