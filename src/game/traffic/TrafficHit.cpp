#include "game/traffic/TrafficHit.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kReach = 0.3f;    // metres beyond the vehicle's radius: about one step at speed
constexpr float kClosing = 2.5f;  // metres per second towards each other
}  // namespace

bool AboutToHit(const RoadUser& vehicle, const CarPose& car, float speed) {
  const engine::Vec2 right(car.heading.y, -car.heading.x);
  const engine::Vec2 offset = vehicle.position - car.position;
  const float along = std::clamp(glm::dot(offset, car.heading), -TrafficCars::kLength / 2, TrafficCars::kLength / 2);
  const float across = std::clamp(glm::dot(offset, right), -TrafficCars::kWidth / 2, TrafficCars::kWidth / 2);
  const engine::Vec2 toBody = car.position + car.heading * along + right * across - vehicle.position;
  const float gap = glm::length(toBody);
  if (gap > vehicle.radius + kReach) return false;
  const engine::Vec2 closingVelocity = vehicle.velocity - car.heading * speed;
  // a vehicle whose middle is already over the car's body closes on it at any heading
  const float closing = gap > 1e-3f ? glm::dot(closingVelocity, toBody / gap) : glm::length(closingVelocity);
  return closing >= kClosing;
}

bool InTheWayBack(const RoadUser& user, engine::Vec2 from, engine::Vec2 to) {
  const engine::Vec2 way = to - from;
  const float length2 = glm::dot(way, way);
  const float t = length2 > 0.0f ? std::clamp(glm::dot(user.position - from, way) / length2, 0.0f, 1.0f) : 0.0f;
  // the car sweeps its half length round the line its middle glides along
  return glm::length(from + way * t - user.position) < user.radius + TrafficCars::kLength / 2 + kReach;
}

}  // namespace game
