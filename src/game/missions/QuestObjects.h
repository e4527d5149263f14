#pragma once
// Quest targets: driving the police car, bike or tank into one starts its quest, turns the
// vehicle to the target's heading and hides every target until the quest ends.
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Collider;
class PhysicsBody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class QuestObjects;

class QuestObject : public engine::Behaviour {
 public:
  /// The set this target belongs to; empty means the set on an object above the target.
  engine::Ref<QuestObjects> Root;
  /// Index in `Controllers.Quests` of the quest this target starts.
  int QuestIndex = 0;

  void OnEnterTrigger(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<QuestObject>& t);

 private:
  void TriggerAction();

  /// The vehicle that touched the target last.
  engine::Ref<engine::PhysicsBody> Body;
};

/// Every target of the scene.
class QuestObjects : public engine::Behaviour {
 public:
  static inline engine::Ref<QuestObjects> Instance;
  std::vector<engine::Ref<game::QuestObject>> QuestObject;

  void Start() override;

  /// The scene's set, or nullptr with one error line.
  static QuestObjects* Current();

  /// Switches every listed target's object on (off), in list order.
  void EnableAllObjects();
  void DisableAllObjects();

  static void Describe(engine::TypeBuilder<QuestObjects>& t);

 private:
  void SetAllActive(bool active);
};

}  // namespace game
