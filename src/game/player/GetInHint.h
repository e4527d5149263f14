#pragma once
// The on-foot hint line: while the officer stands in a vehicle's get-in zone (a get-in button
// of the hub shows) it names the action, otherwise it keeps the text the scene gave it.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GetInHint : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Hint;
  std::string AtVehicle = "PRESS F OR TAP GET IN";

  void Start() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<GetInHint>& t);

 private:
  std::string away_;
};

}  // namespace game
