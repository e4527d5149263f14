#pragma once
// The map at the HUD's right edge, under the vehicle buttons: the streets round the officer turned to his heading,
// the traffic as dots and the current goal (at the map's edge when it is further). It shows
// only while the game runs, so that no panel ever has it on top.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class SceneObject;
class UiMap;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CityMap : public engine::Behaviour {
 public:
  void OnCreate() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<CityMap>& t);

 private:
  engine::Ref<engine::SceneObject> mapObject_;
  engine::Ref<engine::UiMap> map_;
};

}  // namespace game
