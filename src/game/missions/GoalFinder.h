#pragma once
// Keeps the current goal findable: picks it each frame (the running quest's next point, else
// a target of a quest made for the vehicle driven, else the level's finish, else the nearest
// vehicle that the level's mission is made for),
// stands a light column on it that shows over the rooftops, and points the HUD's
// edge-of-screen arrow at it with the distance in metres.
#include <string>

#include "game/player/VehicleDescriptors.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class ScreenPointer;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

enum class GoalKind { None = 0, Finish = 1, QuestTarget = 2, Checkpoint = 3, BlockerPoint = 4, SpeedZone = 5, Vehicle = 6 };

class GoalFinder : public engine::Behaviour {
 public:
  /// The level's goal finder, for the HUD map.
  static inline engine::Ref<GoalFinder> Instance;

  /// The level container: the goals of its active level are the ones that count.
  engine::Ref<engine::SceneObject> Levels;
  /// The light column, moved onto the goal and shown while there is one.
  engine::Ref<engine::SceneObject> Beacon;
  /// The HUD arrow, shown while there is a goal.
  engine::Ref<engine::ScreenPointer> Pointer;
  engine::Ref<engine::Text> Distance;
  std::string DistanceFormat = "{0} m";
  /// Height above the goal that the HUD arrow points at.
  float PointerHeight = 3.0f;

  struct Pick {
    GoalKind kind = GoalKind::None;
    engine::SceneObject* object = nullptr;
  };
  /// The goal for an officer at `officer`, on foot (None) or driving a vehicle of kind
  /// `driving`, in the current state of the level: nothing while the pause panel or an end
  /// panel shows.
  Pick PickGoal(const engine::Vec3& officer, DriveableCategory driving) const;

  GoalKind Goal() const { return goal_; }
  engine::SceneObject* GoalObject() const { return goalObject_.Get(); }

  void OnCreate() override { Instance = this; }
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<GoalFinder>& t);

 private:
  engine::SceneObject* ActiveLevel() const;
  void Show(const Pick& pick, const engine::Vec3& officer);

  GoalKind goal_ = GoalKind::None;
  engine::Ref<engine::SceneObject> goalObject_;
  bool reportedMissing_ = false;
};

}  // namespace game
