#pragma once
// An on-screen pedal of the car controls (throttle or brake): held while a finger or the
// mouse is on it; the car controller reads its pressed state each frame.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class PedalButton : public engine::Behaviour {
 public:
  bool IsPressed() const { return pressed_; }
  void Press() { pressed_ = true; }
  void Release() { pressed_ = false; }

  /// A pedal that is switched off is released: a finger lifted over a hidden control must not stick.
  void OnDisable() override { pressed_ = false; }

  static void Describe(engine::TypeBuilder<PedalButton>& t);

 private:
  bool pressed_ = false;
};

}  // namespace packages
