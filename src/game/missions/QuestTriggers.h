#pragma once
// Small triggers around the quests: the quest flag reset, the edge of the world and the tank
// the officer touched.
#include "platform/engine/objects/Component.h"

namespace engine {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

/// Whenever its object is enabled, no quest counts as running any more (no event reported).
class QuestActiveHandler : public engine::Behaviour {
 public:
  void OnEnable() override;
  static void Describe(engine::TypeBuilder<QuestActiveHandler>& t);
};

/// The end of the environment: any tagged collider entering shows the death panel.
class EnvEndCollider : public engine::Behaviour {
 public:
  void OnEnterTrigger(engine::Collider& other) override;
  static void Describe(engine::TypeBuilder<EnvEndCollider>& t);
};

/// Remembers the tank whose hull ("Tank") entered, as the driver's current tank.
class PlayerNewCollider : public engine::Behaviour {
 public:
  void OnEnterTrigger(engine::Collider& other) override;
  static void Describe(engine::TypeBuilder<PlayerNewCollider>& t);
};

}  // namespace game
