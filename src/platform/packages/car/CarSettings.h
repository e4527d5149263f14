#pragma once
// The car package's settings, one per run.
#include "platform/engine/objects/World.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class CarSettings : public engine::WorldService {
 public:
  explicit CarSettings(engine::World&) {}
  /// The current world's settings.
  static CarSettings& Current();

  /// On: the player's car also reads the on-screen pedals (the touch controls of a device).
  /// Off: keyboard and axes only.
  bool onScreenControls = true;
};

}  // namespace packages
