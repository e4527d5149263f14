/*
 * Runs the blocker points and decides when their quest is complete. Enabling a BlockerQuest opens
 * its points; from then on trigger callbacks drive each BlockerObject. Entering refills the
 * countdown, each stay step takes time off it, and leaving hides the display. When the time runs
 * out, the point switches itself off, parks the vehicle, raises its hurdle and asks its
 * BlockerQuest whether all points are blocked. The answer either completes the quest or tells the
 * player to go on.
 */
#include "game/missions/BlockerQuest.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/missions/QuestDisplay.h"
#include "game/player/Controllers.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace game {

namespace {

const std::string kBlockOther = "NOW BLOCK THE OTHER POINT!";

// One of the four player tags is enough; colliders without one neither start, run nor end a
// countdown.
bool IsVehicle(const engine::Collider& collider) {
  const engine::SceneObject& object = collider.GetSceneObject();
  return object.HasTag(Constants::PlayerBikeTag) || object.HasTag(Constants::PlayerCarTag) ||
         object.HasTag(Constants::PlayerTankTag) || object.HasTag(Constants::PlayerHelicopterTag);
}

}  // namespace

// --- BlockerObject ------------------------------------------------------------------------

void BlockerObject::OnEnterTrigger(engine::Collider& other) {
  if (IsVehicle(other)) ResetTimer();
}

void BlockerObject::OnLeaveTrigger(engine::Collider& other) {
  if (!IsVehicle(other)) return;
  if (Controllers* hub = QuestHub("BlockerObject")) HideStats(*hub);
}

void BlockerObject::OnStayInTrigger(engine::Collider& other) {
  if (IsVehicle(other)) CheckBlockTimer(other.GetTransform());
}

// Refilled at every entry, so visits do not add up: after 2 of 3 seconds inside, leaving and
// coming back means waiting the full 3 again.
void BlockerObject::ResetTimer() {
  TimeLeft = CheckTime;
  if (Controllers* hub = QuestHub("BlockerObject")) ShowStats(*hub, FormatText("WAIT FOR {0}", {DecimalText(CheckTime)}));
}

void BlockerObject::CheckBlockTimer(engine::Transform& Blocker) {
  // Time is taken off before the hub is checked, so it keeps running without a hub, but the point
  // cannot become blocked until one is found.
  TimeLeft -= engine::Time::FrameSeconds();
  Controllers* hub = QuestHub("BlockerObject");
  if (!hub) return;
  // the step that blocks the point may take the time below 0: never show a negative count
  const int seconds = std::max(0, static_cast<int>(std::floor(TimeLeft)));
  // The count is rounded down: with 3.0 seconds and a step of 0.02, the first step leaves 2.98 and
  // shows 2. During the last second it shows 0 while the point is still open.
  ShowStats(*hub, FormatText("WAIT FOR {0}", {std::to_string(seconds)}));
  if (TimeLeft > 0.0f) return;
  GetSceneObject().SetActive(false);
  // Must be set before the set is asked below, because this point counts itself among the blocked
  // ones.
  IsBlocked = true;
  Park(Blocker);
  if (engine::SceneObject* hurdle = HurdleObject.Get()) hurdle->SetActive(true);
  else engine::Log::Error("BlockerObject on " + GetTransform().Path() + ": HurdleObject is missing");
  BlockerQuest* root = Root.Get();
  if (!root) root = GetSceneObject().FindInParents<BlockerQuest>();
  if (!root) {
    engine::Log::Error("BlockerObject on " + GetTransform().Path() + ": Root is missing, the quest cannot complete");
    return;
  }
  // With two points, the first one blocked gets false here and leads to the instruction; the
  // second gets true and completes the quest.
  if (root->IsBlockedCompletely()) {
    if (Quest* quest = CurrentListQuest(*hub, "BlockerObject")) CompleteQuest(*hub, *quest, "BlockerObject");
    return;
  }
  if (SoundManager* sounds = SoundManager::Instance.Get()) sounds->PlayCheckPointSound();
  else engine::Log::Error("BlockerObject: SoundManager is not initialized, no checkpoint sound");
  if (GameManager* manager = GameManager::Instance.Get()) manager->ShowInstruction(kBlockOther);
  else engine::Log::Error("BlockerObject: GameManager is not initialized, the instruction is not shown");
  // Replaces the "WAIT FOR 0" that this same step put on the display.
  ShowStats(*hub, kBlockOther);
}

void BlockerObject::Park(engine::Transform& Blocker) {
  const engine::SceneObject* spot = ParkedTransform.Get();
  if (!spot) {
    engine::Log::Error("BlockerObject on " + GetTransform().Path() + ": ParkedTransform is missing, the vehicle stays");
    return;
  }
  // a tank's tagged colliders sit on a child of the tank
  engine::Transform* parent = Blocker.GetParent();
  // Moving only the tagged child would leave the rest of the tank behind, so its parent is moved.
  // Other vehicles, and a tank collider without a parent, are moved by the object that holds the
  // collider.
  engine::Transform& vehicle =
      Blocker.GetSceneObject().HasTag(Constants::PlayerTankTag) && parent ? *parent : Blocker;
  vehicle.SetPose(spot->GetTransform().GetPosition(), spot->GetTransform().GetRotation());
}

void BlockerObject::Describe(engine::TypeBuilder<BlockerObject>& t) {
  t.Field("IsBlocked", &BlockerObject::IsBlocked);
  t.Field("HurdleObject", &BlockerObject::HurdleObject);
  t.Field("Root", &BlockerObject::Root);
  t.Field("CheckTime", &BlockerObject::CheckTime);
  t.Field("ParkedTransform", &BlockerObject::ParkedTransform);
}
ENGINE_REGISTER_COMPONENT(BlockerObject)

// --- BlockerQuest -------------------------------------------------------------------------

void BlockerQuest::OnEnable() { DisableHurdles(); }

// A missing point counts as not blocked, so a set with a gap in its list never completes.
bool BlockerQuest::IsBlockedCompletely() const {
  return std::all_of(BlockerObjects.begin(), BlockerObjects.end(), [](const engine::Ref<BlockerObject>& point) {
    const BlockerObject* blocker = point.Get();
    return blocker && blocker->IsBlocked;
  });
}

// Brings every point back to its open state, which also makes the set usable again after it has
// been completed. A missing point is logged by index and the others are still opened.
void BlockerQuest::DisableHurdles() {
  for (std::size_t i = 0; i < BlockerObjects.size(); ++i) {
    BlockerObject* point = BlockerObjects[i].Get();
    if (!point) {
      engine::Log::Error("BlockerQuest on " + GetTransform().Path() + ": point " + std::to_string(i) + " is missing");
      continue;
    }
    // A missing hurdle is passed over quietly here; it is logged when its point becomes blocked.
    if (engine::SceneObject* hurdle = point->HurdleObject.Get()) hurdle->SetActive(false);
    point->IsBlocked = false;
    // A blocked point has switched its own object off, so it must be switched on again to receive
    // vehicles. The flag is cleared first, so the point is never active while still marked as
    // blocked.
    point->GetSceneObject().SetActive(true);
  }
}

void BlockerQuest::Describe(engine::TypeBuilder<BlockerQuest>& t) {
  t.Field("BlockerObjects", &BlockerQuest::BlockerObjects);
}
ENGINE_REGISTER_COMPONENT(BlockerQuest)

}  // namespace game
