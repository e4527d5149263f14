#pragma once
// Components without behaviour that scenes use as markers and settings holders.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Holds the scene's sun; no shadow logic reads it.
class ShadowHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> DirectionalLight;

  static void Describe(engine::TypeBuilder<ShadowHandler>& t);
};

/// Marks where something is placed.
class SpawnPoint : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<SpawnPoint>& t);
};

/// Marks a trigger volume; reacts to nothing.
class OnTriggerEnterCaller : public engine::Behaviour {
 public:
  static void Describe(engine::TypeBuilder<OnTriggerEnterCaller>& t);
};

}  // namespace game
