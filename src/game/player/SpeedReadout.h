#pragma once
// The HUD's speed: while the officer sits at the controls of a vehicle it reads that vehicle's
// speed along its heading, in the km/h the speed zones ask for; on foot it is hidden.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

/// "42 KM/H": whole km/h, rounded, never negative (reversing reads as a speed too).
std::string SpeedText(float metresPerSecond);

class SpeedReadout : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> Readout;

  void Start() override;
  void OnAfterFrame() override;
  static void Describe(engine::TypeBuilder<SpeedReadout>& t);
};

}  // namespace game
