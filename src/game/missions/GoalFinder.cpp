/*
 * Works out each frame which object the player should head for and marks it in the scene and on
 * the HUD. OnAfterFrame reads the officer's position and the kind of vehicle driven from Driver,
 * PickGoal tries the kinds of goal in a fixed order and returns the first that yields an object,
 * and Show applies the result to the beacon, the pointer and the distance text. PickGoal changes
 * no state, so it can be asked about another position without moving the marks. The last result is
 * kept in goal_ and goalObject_, which is how Show knows when to log a change.
 */
#include "game/missions/GoalFinder.h"

#include <cmath>
#include <limits>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/LevelStateHandler.h"
#include "game/missions/BlockerQuest.h"
#include "game/missions/Checkpoints.h"
#include "game/missions/QuestDisplay.h"
#include "game/missions/QuestObjects.h"
#include "game/missions/SpeedQuestObject.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "game/player/VehicleDescriptors.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/ScreenPointer.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {

// Indexed by the numeric value of GoalKind, so the order must match the enum and a new kind needs
// its name at the same place: BlockerPoint is 4 and finds "blocker point".
const char* const kKindNames[] = {"none", "finish", "quest target", "checkpoint", "blocker point", "speed zone", "vehicle"};

/// The enabled components of type T on active objects under `root`, depth first.
template <class T>
void Collect(const engine::SceneObject& root, std::vector<T*>& found) {
  // Returning here skips the whole subtree, so nothing below an inactive object is collected.
  if (!root.IsActiveInHierarchy()) return;
  // An object's own components go in before those of its children; PickGoal relies on this order
  // when it takes the first speed zone.
  for (T* component : root.GetAll<T>())
    if (component->IsEnabled()) found.push_back(component);
  for (const engine::Transform* child : root.GetTransform().Children()) Collect(child->GetSceneObject(), found);
}

template <class T>
std::vector<T*> Under(const engine::SceneObject* root) {
  // A null root gives an empty list, which lets PickGoal go on without a special case when no
  // level is active.
  std::vector<T*> found;
  if (root) Collect(*root, found);
  return found;
}

// Straight-line distance on all three axes, so height counts: a goal 40 away and 30 higher up is
// 50 away.
float DistanceBetween(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(a - b); }

/// The object nearest to `from` among `candidates`, or nullptr when there are none.
template <class T, class ObjectOf>
engine::SceneObject* Nearest(const std::vector<T*>& candidates, const engine::Vec3& from, ObjectOf objectOf) {
  engine::SceneObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (T* candidate : candidates) {
    engine::SceneObject* object = objectOf(candidate);
    // Candidates may come from lists that were not filtered for activity, such as blocker points
    // and tagged vehicles, so it is checked here for each of them.
    if (!object || !object->IsActiveInHierarchy()) continue;
    const float distance = DistanceBetween(object->GetTransform().GetPosition(), from);
    // The comparison is strict, so of two candidates at the same distance the earlier one in the
    // list wins.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = object;
    }
  }
  return best;
}

/// The target starts a quest made for vehicles of `kind`.
bool StartsAQuestFor(const QuestObject& target, DriveableCategory kind) {
  const Controllers* hub = Controllers::Instance.Get();
  // Without a hub, or with an index outside the list, the target serves no vehicle at all, and it
  // is then not offered as a goal.
  if (!hub || target.QuestIndex < 0 || target.QuestIndex >= static_cast<int>(hub->Quests.size())) return false;
  return hub->Quests[static_cast<std::size_t>(target.QuestIndex)].IsFor(kind);
}

/// A mission of the level starts with a vehicle of `kind`: one of its targets' quests, or the
/// helicopter's ring run when this level holds it.
bool MissionNeeds(const std::vector<QuestObject*>& targets, DriveableCategory kind) {
  for (const QuestObject* target : targets)
    if (StartsAQuestFor(*target, kind)) return true;
  const Controllers* hub = Controllers::Instance.Get();
  return kind == DriveableCategory::Helicopter && hub && hub->HelicopterQuest.CanStart();
}

/// The pause panel or an end panel covers the game.
bool PanelCoversTheGame() {
  const GameManager* manager = GameManager::Instance.Get();
  // Without a manager no panel can be checked, and the game counts as uncovered, so goals are
  // still picked.
  if (!manager) return false;
  for (const auto* panel : {&manager->PausePanel, &manager->LevelCompletePanel, &manager->LevelFailPanel, &manager->DeathPanel})
    if (const engine::SceneObject* shown = panel->Get(); shown && shown->IsActiveInHierarchy()) return true;
  return false;
}

}  // namespace

engine::SceneObject* GoalFinder::ActiveLevel() const {
  const engine::SceneObject* levels = Levels.Get();
  if (!levels) return nullptr;
  // Looks only at direct children of the container; if several are active, the first in child
  // order is the level.
  for (const engine::Transform* child : levels->GetTransform().Children())
    if (child->GetSceneObject().IsActiveInHierarchy()) return &child->GetSceneObject();
  return nullptr;
}

GoalFinder::Pick GoalFinder::PickGoal(const engine::Vec3& officer, DriveableCategory driving) const {
  if (PanelCoversTheGame()) return {};
  // a running checkpoint run (the helicopter's too) wants its next point
  if (const Checkpoints* run = Checkpoints::Instance.Get(); run && run->GetSceneObject().IsActiveInHierarchy()) {
    // The list is read directly and not through Point(), which would log an error on each frame
    // for an empty entry.
    const int index = run->CurrentIndex;
    // The point must also be active. A finished run keeps its index on the last point, which
    // Advance has switched off, so such a run falls through to the goals below.
    if (index >= 0 && index < run->Count())
      if (engine::SceneObject* point = run->Points[static_cast<std::size_t>(index)].Get(); point && point->IsActiveInHierarchy())
        return {GoalKind::Checkpoint, point};
  }
  engine::SceneObject* level = ActiveLevel();
  // The quests are tried one by one in tree order: the first with an open point supplies the goal,
  // even if a later quest has a nearer one.
  for (const BlockerQuest* blockers : Under<BlockerQuest>(level)) {
    std::vector<BlockerObject*> open;
    for (const auto& point : blockers->BlockerObjects)
      if (BlockerObject* alive = point.Get(); alive && !alive->IsBlocked) open.push_back(alive);
    if (engine::SceneObject* nearest = Nearest(open, officer, [](BlockerObject* p) { return &p->GetSceneObject(); }))
      return {GoalKind::BlockerPoint, nearest};
  }
  // Distance plays no part here; the first zone in tree order is taken.
  if (const std::vector<SpeedQuestObject*> zones = Under<SpeedQuestObject>(level); !zones.empty())
    return {GoalKind::SpeedZone, &zones.front()->GetSceneObject()};
  // quest targets start with a vehicle their quest is made for, the finish takes anyone else
  const bool onFoot = driving == DriveableCategory::None;
  // Kept for the vehicle search at the end, which asks the same targets what kinds they need.
  // Targets hidden while a quest runs are inactive and not in this list, so they call for no
  // vehicle then.
  const std::vector<QuestObject*> targets = Under<QuestObject>(level);
  if (!onFoot) {
    std::vector<QuestObject*> served;
    for (QuestObject* target : targets)
      if (StartsAQuestFor(*target, driving)) served.push_back(target);
    if (engine::SceneObject* target = Nearest(served, officer, [](QuestObject* t) { return &t->GetSceneObject(); }))
      return {GoalKind::QuestTarget, target};
  }
  std::vector<LevelStateHandler*> finishes;
  for (LevelStateHandler* handler : Under<LevelStateHandler>(level))
    if (handler->ActionToPerform == GameStateHandler::LevelComplete) finishes.push_back(handler);
  if (engine::SceneObject* finish = Nearest(finishes, officer, [](LevelStateHandler* h) { return &h->GetSceneObject(); }))
    return {GoalKind::Finish, finish};
  // on foot, or in a vehicle the mission is not made for: the nearest vehicle that it is for
  std::vector<VehicleComponents*> needed;
  // Vehicles of the kind already driven are left out, so the player is not sent to the one they
  // are sitting in or to another like it. On foot the kind is None and excludes no vehicle that a
  // mission needs.
  for (engine::SceneObject* trigger : engine::SceneObject::ObjectsTagged(Driver::HandleTriggerTag))
    if (auto* descriptor = trigger->Get<VehicleComponents>(); descriptor && descriptor->DriveableCategory != driving &&
                                                             MissionNeeds(targets, descriptor->DriveableCategory))
      needed.push_back(descriptor);
  if (engine::SceneObject* vehicle = Nearest(needed, officer, [](VehicleComponents* d) { return &d->GetSceneObject(); }))
    return {GoalKind::Vehicle, vehicle};
  return {};
}

void GoalFinder::OnAfterFrame() {
  const Driver* driver = Driver::Instance.Get();
  if (!driver) {
    // The flag keeps this to one report instead of one per frame.
    if (!reportedMissing_) Report(*this, "there is no officer (Driver) to find a goal for");
    reportedMissing_ = true;
    // Showing an empty pick takes down the marks of an earlier goal, which would otherwise stay on
    // screen.
    Show({}, engine::Vec3(0.0f));
    return;
  }
  const engine::Vec3 officer = driver->GetTransform().GetPosition();
  Show(PickGoal(officer, driver->Driving()), officer);
}

void GoalFinder::Show(const Pick& pick, const engine::Vec3& officer) {
  // Kind and object are both compared, so going from one checkpoint to the next is logged as well,
  // while an unchanged goal adds no line.
  if (pick.kind != goal_ || pick.object != goalObject_.Get()) {
    goal_ = pick.kind;
    goalObject_ = pick.object;
    engine::Log::Info(std::string("Goal: ") + kKindNames[static_cast<int>(pick.kind)] +
                      (pick.object ? " " + pick.object->GetTransform().Path() : std::string()));
  }
  const bool shown = pick.object != nullptr;
  const engine::Vec3 at = shown ? pick.object->GetTransform().GetPosition() : engine::Vec3(0.0f);
  if (engine::SceneObject* beacon = Beacon.Get()) {
    // The position is set on each frame, so the beacon follows a goal that moves, and it is set
    // before the beacon is switched on, so it does not appear at its old place first.
    if (shown) beacon->GetTransform().SetPosition(at);
    if (beacon->IsActiveSelf() != shown) beacon->SetActive(shown);
  }
  if (engine::ScreenPointer* pointer = Pointer.Get()) {
    // With no goal this is merely a point above the origin, and the pointer's object is switched
    // off below.
    pointer->target = at + engine::Vec3(0.0f, PointerHeight, 0.0f);
    if (pointer->GetSceneObject().IsActiveSelf() != shown) pointer->GetSceneObject().SetActive(shown);
  }
  // Rounded to whole units: with the default format 12.4 reads "12 m" and 12.5 reads "13 m".
  // Without a goal the text is left as it was.
  if (engine::Text* distance = Distance.Get(); distance && shown)
    distance->text = FormatText(DistanceFormat, {std::to_string(static_cast<int>(std::lround(DistanceBetween(at, officer))))});
}

void GoalFinder::Describe(engine::TypeBuilder<GoalFinder>& t) {
  t.Field("Levels", &GoalFinder::Levels);
  t.Field("Beacon", &GoalFinder::Beacon);
  t.Field("Pointer", &GoalFinder::Pointer);
  t.Field("Distance", &GoalFinder::Distance);
  t.Field("DistanceFormat", &GoalFinder::DistanceFormat);
  t.Field("PointerHeight", &GoalFinder::PointerHeight);
}
ENGINE_REGISTER_COMPONENT(GoalFinder)

}  // namespace game
