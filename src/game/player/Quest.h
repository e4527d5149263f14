#pragma once
// One quest of a level: its analytics name, its content object and its instruction.
#include <string>
#include <vector>

#include "game/player/VehicleDescriptors.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class R>
class RecordBuilder;
}

namespace game {

/// What a quest change reports to analytics.
enum class AnalyticEventType : int { None = 0, Started = 1, Completed = 2, Failed = 3 };

struct Quest {
  std::string AnalyticLog = "SpeedQ";
  engine::Ref<engine::SceneObject> QuestObject;
  std::string QuestInstruction;
  /// The vehicle kinds the quest is made for (empty: any). Any car, bike or tank still starts
  /// it at a target; the goal finder leads only drivers of these kinds there.
  std::vector<DriveableCategory> Vehicles;

  /// The quest is made for `kind`.
  bool IsFor(DriveableCategory kind) const;
  /// The content object is there and belongs to what is being played: a quest of a level that
  /// is switched off cannot run.
  bool CanStart() const;

  /// Shows the instruction (when activating), reports `EventType` under
  /// `Controllers::CurrentLog` (which also moves `Controllers::IsQuestActive`), then switches
  /// the content object.
  void SetActive(bool IsActive, AnalyticEventType EventType);

  static void Describe(engine::RecordBuilder<Quest>& r);
};

}  // namespace game
