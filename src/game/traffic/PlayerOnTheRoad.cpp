/*
 * Turns the driver's position into at most one road user per step, with a velocity taken from the
 * change since the previous call, so Look should run once per physics step.
 */
#include "game/traffic/PlayerOnTheRoad.h"

#include "game/player/Driver.h"

namespace game {

namespace {
constexpr float kOfficerRadius = 0.4f;
constexpr float kVehicleRadius = 2.4f;
constexpr float kFlying = 4.0f;      // above this he is no road user
constexpr float kTeleport = 80.0f;   // metres per second no vehicle reaches
}  // namespace

std::vector<RoadUser> PlayerOnTheRoad::Look(float seconds) {
  Driver* driver = Driver::Instance.Get();
  if (!driver) {
    last_.reset();
    return {};
  }
  const engine::Vec3 at = driver->GetTransform().GetPosition();
  const engine::Vec2 position(at.x, at.z);
  engine::Vec2 velocity(0.0f);
  if (last_ && seconds > 0.0f) velocity = (position - *last_) / seconds;
  // A jump in position, such as 2 m within 0.02 s (100 m/s), counts as standing still rather than
  // as a very fast vehicle.
  if (glm::length(velocity) > kTeleport) velocity = engine::Vec2(0.0f);
  last_ = position;
  if (at.y > kFlying) return {};
  const DriveableCategory driving = driver->Driving();
  return {RoadUser{position, velocity, driver->IsOnFoot() ? kOfficerRadius : kVehicleRadius,
                   driving == DriveableCategory::Car || driving == DriveableCategory::Bike, true}};
}

}  // namespace game
