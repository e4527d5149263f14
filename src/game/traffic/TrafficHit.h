#pragma once
// When the player's vehicle hits a traffic car, and when a hit car may glide back onto its
// lane. Outside a hit the car moves kinematically, a wall the player's car cannot move: so the
// hit has to be seen a step before the bodies meet, and the glide back must sweep nobody.
#include "game/traffic/TrafficCars.h"

namespace game {

/// Whether `vehicle` (the player's vehicle as the traffic sees it, a circle of its radius) is
/// on the point of hitting the car at `car` driving at `speed`: the nearest point of the car's
/// body lies within its reach, and the two close on each other there fast enough to be a crash
/// rather than a touch. A car passing alongside, however fast, closes on nothing.
bool AboutToHit(const RoadUser& vehicle, const CarPose& car, float speed);

/// Whether `user` stands in the way of a hit car gliding back from where its body lies,
/// `from`, to its place on the lane, `to`.
bool InTheWayBack(const RoadUser& user, engine::Vec2 from, engine::Vec2 to);

}  // namespace game
