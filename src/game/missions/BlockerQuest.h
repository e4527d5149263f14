#pragma once
// Blocker quests: keep a vehicle in each point's zone for a few seconds; the vehicle is then
// parked on the point's spot and a hurdle appears. Every point blocked completes the quest.
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Collider;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class BlockerQuest;

/// One point: open → counting (a vehicle inside) → blocked (zone off, hurdle shown).
class BlockerObject : public engine::Behaviour {
 public:
  bool IsBlocked = false;
  engine::Ref<engine::SceneObject> HurdleObject;
  /// The set; empty means the set on an object above the point.
  engine::Ref<BlockerQuest> Root;
  /// Seconds a vehicle must stay in the zone.
  float CheckTime = 3.0f;
  /// Where the vehicle is parked once the point is blocked.
  engine::Ref<engine::SceneObject> ParkedTransform;

  void OnEnterTrigger(engine::Collider& other) override;
  void OnStayInTrigger(engine::Collider& other) override;
  void OnLeaveTrigger(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<BlockerObject>& t);

 private:
  void ResetTimer();
  /// One physics step of a vehicle (a collider at `Blocker`) staying in the zone.
  void CheckBlockTimer(engine::Transform& Blocker);
  void Park(engine::Transform& Blocker);

  float TimeLeft = 0.0f;
};

/// The points of one blocker quest; enabling the set opens every point again.
class BlockerQuest : public engine::Behaviour {
 public:
  std::vector<engine::Ref<BlockerObject>> BlockerObjects;

  void OnEnable() override;
  /// Every point blocked (true for an empty set).
  bool IsBlockedCompletely() const;

  static void Describe(engine::TypeBuilder<BlockerQuest>& t);

 private:
  void DisableHurdles();
};

}  // namespace game
