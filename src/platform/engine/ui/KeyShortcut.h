#pragma once
// A key that clicks the button on the same object: Escape for the pause button, Return for a
// panel's main button. Keyboards and controllers (whose buttons feed keys) reach the screens
// this way without a pointer.
//
// One press clicks one button: when the click opens a panel whose own button listens for the
// same key (pause, then resume on Escape), that button waits for the next press.
#include <string>

#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class KeyShortcut : public Behaviour {
 public:
  /// Key name as the input knows it ("Escape").
  std::string key = "Escape";

  void Update() override;
  static void Describe(TypeBuilder<KeyShortcut>& t);
};

}  // namespace engine
