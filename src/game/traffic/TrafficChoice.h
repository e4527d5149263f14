#pragma once
// The settings button for the city's traffic: each click moves the stored choice on
// (off, light, busy) and shows it ("TRAFFIC: BUSY"). The city reads the choice every step,
// so it takes effect in the level at once.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/ui/UiText.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class TrafficChoice : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> label;

  void Next();
  void OnEnable() override;

  static void Describe(engine::TypeBuilder<TrafficChoice>& t);

 private:
  void Show();
};

}  // namespace game
