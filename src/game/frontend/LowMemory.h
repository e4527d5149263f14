#pragma once
// Start-up settings that hold for the whole run: the frame rate follows the screen, and the
// game's own log lines are silenced outside development mode. Survives scene loads.
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class LowMemory : public engine::Behaviour {
 public:
  void Start() override;

  static void Describe(engine::TypeBuilder<LowMemory>& t);
};

}  // namespace game
