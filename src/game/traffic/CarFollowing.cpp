/*
 * Computes an acceleration from its arguments alone: a free-road term minus the squared ratio of
 * wanted to actual gap.
 */
#include "game/traffic/CarFollowing.h"

#include <algorithm>
#include <cmath>

namespace game {

float FollowingAcceleration(const DrivingStyle& style, float speed, float desiredSpeed, float gap, float leaderSpeed) {
  const float free = desiredSpeed > 0.0f ? 1.0f - std::pow(speed / desiredSpeed, 4.0f) : -1.0f;
  float interaction = 0.0f;
  if (std::isfinite(gap)) {
    const float closing = speed - leaderSpeed;
    // With the default style, 10 m/s towards a stopped leader wants 2 + 12 + 25.8, about 39.8 m.
    const float wanted = style.standstillGap + std::max(0.0f, speed * style.timeGap +
                                                                  speed * closing / (2.0f * std::sqrt(style.maxAcceleration * style.comfortableBraking)));
    // The floor keeps a zero or negative gap from breaking the division.
    const float room = std::max(gap, 0.1f);
    interaction = (wanted / room) * (wanted / room);
  }
  return std::clamp(style.maxAcceleration * (free - interaction), -style.hardestBraking, style.maxAcceleration);
}

}  // namespace game
