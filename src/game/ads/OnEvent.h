#pragma once
// Relays its object's moments (start, enable, disable, destroy) to calls bound in the scene,
// and offers two calls for such bindings: stop game time, end the ad break.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneEvent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class OnEvent : public engine::Behaviour {
 public:
  engine::SceneEvent start;
  engine::SceneEvent onEnable;
  engine::SceneEvent onDisable;
  engine::SceneEvent onDestroy;

  void Start() override { start.Run(); }
  void OnEnable() override { onEnable.Run(); }
  void OnDisable() override { onDisable.Run(); }
  void OnDestroy() override { onDestroy.Run(); }

  void TimescaleZero();
  void AdBreakBoolController();

  static void Describe(engine::TypeBuilder<OnEvent>& t);
};

}  // namespace game
