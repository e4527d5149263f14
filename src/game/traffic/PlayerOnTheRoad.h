#pragma once
// The officer, or the vehicle he drives, as the traffic and the passers-by see him: where he
// is on the ground, how fast he goes there, how much room he takes and whether his siren is on.
#include <optional>
#include <vector>

#include "game/traffic/TrafficCars.h"

namespace game {

class PlayerOnTheRoad {
 public:
  /// The player this physics step (none while he flies or there is no officer); his speed is
  /// measured from where he was the step before, `seconds` ago.
  std::vector<RoadUser> Look(float seconds);
  /// Where he was last seen on the ground (the origin before that).
  engine::Vec2 LastSeen() const { return last_.value_or(engine::Vec2(0.0f)); }

 private:
  std::optional<engine::Vec2> last_;
};

}  // namespace game
