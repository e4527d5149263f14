/*
 * Starts and ends a quest: SetActive() shows or hides its object, reports the event and keeps the
 * shared Controllers::IsQuestActive in step, while IsFor() and CanStart() tell a caller whether
 * the quest suits a vehicle and this scene.
 */
#include "game/player/Quest.h"

#include <algorithm>

#include "game/analytics/Analyzer.h"
#include "game/core/GameManager.h"
#include "game/player/Controllers.h"
#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/trace/Log.h"

namespace game {

void Quest::SetActive(bool IsActive, AnalyticEventType EventType) {
  if (IsActive) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->ShowInstruction(QuestInstruction);
    else engine::Log::Error("Quest: GameManager is not initialized, the instruction is not shown");
  }
  // Events are reported under Controllers::CurrentLog, so the caller sets it before starting a
  // quest. None reports nothing and leaves IsQuestActive as it was.
  switch (EventType) {
    case AnalyticEventType::Failed:
      Analyzer::QuestFailedEvent(Controllers::CurrentLog);
      Controllers::IsQuestActive = false;
      break;
    case AnalyticEventType::Completed:
      Analyzer::QuestCompletedEvent(Controllers::CurrentLog);
      Controllers::IsQuestActive = false;
      break;
    case AnalyticEventType::Started:
      Analyzer::QuestStartedEvent(Controllers::CurrentLog);
      Controllers::IsQuestActive = true;
      break;
    case AnalyticEventType::None:
      break;
  }
  if (engine::SceneObject* object = QuestObject.Get()) object->SetActive(IsActive);
  else engine::Log::Error("Quest " + AnalyticLog + ": QuestObject is missing");
}

bool Quest::IsFor(DriveableCategory kind) const {
  // An empty list fits every kind.
  return Vehicles.empty() || std::find(Vehicles.begin(), Vehicles.end(), kind) != Vehicles.end();
}

bool Quest::CanStart() const {
  const engine::SceneObject* object = QuestObject.Get();
  if (!object) return false;
  const engine::Transform* parent = object->GetTransform().GetParent();
  // The parent is asked, not the object itself, which may be hidden until SetActive() switches it
  // on; an object without a parent can start.
  return !parent || parent->GetSceneObject().IsActiveInHierarchy();
}

void Quest::Describe(engine::RecordBuilder<Quest>& r) {
  r.Field("AnalyticLog", &Quest::AnalyticLog);
  r.Field("QuestObject", &Quest::QuestObject);
  r.Field("QuestInstruction", &Quest::QuestInstruction);
  r.Field("Vehicles", &Quest::Vehicles);
}

}  // namespace game
