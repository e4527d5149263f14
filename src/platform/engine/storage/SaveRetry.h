#pragma once
// Failed preference writes are tried again while the game runs, not only at the next write:
// a lock that passes or a disk that gets room again is noticed within a quarter second.
#include "platform/engine/objects/World.h"

namespace engine {

class SaveRetry : public WorldService {
 public:
  /// Real seconds between two tries.
  static constexpr double kIntervalSeconds = 0.25;

  explicit SaveRetry(World& world);

 private:
  double nextTry_ = 0.0;
};

}  // namespace engine
