#pragma once
// The on-screen pedals of the car controls canvas. While switched on (and while the
// settings' on-screen switch is on) the player's car reads them besides the axes; steering
// comes from OnScreenAxis buttons feeding "Horizontal".
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class PedalButton;

class CarControls : public engine::Behaviour {
 public:
  engine::Ref<PedalButton> throttlePedal;
  engine::Ref<PedalButton> brakePedal;

  /// The controls the player's car reads: the last one switched on, or nullptr.
  static CarControls* Active();
  bool ThrottlePressed() const;
  bool BrakePressed() const;

  void OnEnable() override;
  static void Describe(engine::TypeBuilder<CarControls>& t);

 private:
  static inline engine::Ref<CarControls> active_;
};

}  // namespace packages
