/*
 * Puts two questions about a road user near a traffic car: are they about to collide, and does the
 * user block the car's way back to its lane. Both are answered by free functions from positions,
 * sizes and speeds, so the cases share no state and their order does not matter.
 */
#include <gtest/gtest.h>

#include "game/traffic/TrafficHit.h"

using namespace game;

namespace {

constexpr float kPatrolCar = 2.4f;  // the player's vehicle's radius, as the traffic sees it
constexpr float kOfficer = 0.4f;

// A traffic car at the origin heading north (+z, the second coordinate): its sides face east
// and west, 0.9 m out, its nose and tail 2.1 m.
const CarPose kNorthbound{{0.0f, 0.0f}, {0.0f, 1.0f}};

TEST(TrafficHitTest, ACrashIsSeenJustBeforeTheBodiesMeetAndPassingByIsNone) {
  // Distance alone does not decide. At 4.4 m behind the centre the tail is 4.4 - 2.1 = 2.3 m away,
  // inside the 2.4 m radius, yet that place is a hit at 15 against 5 and none at 1.5 against 0. In
  // the next lane, 3.5 - 0.9 = 2.6 m leaves the radius clear of the side.
  const struct {
    const char* name;
    engine::Vec2 at, velocity;
    float carSpeed;
    bool hit;
  } cases[] = {
      {"nose into the side of a car standing across its way", {-3.2f, 0.0f}, {12.0f, 0.0f}, 0.0f, true},
      {"nose into the side of a car driving across its way", {-3.2f, 1.0f}, {12.0f, 0.0f}, 8.0f, true},
      {"into the back of a slower car", {0.0f, -4.4f}, {0.0f, 15.0f}, 5.0f, true},
      {"backing into a standing car's nose", {0.0f, 4.4f}, {0.0f, -5.0f}, 0.0f, true},
      {"standing where a car drives into its side", {0.0f, 3.3f}, {0.0f, 0.0f}, 8.0f, true},
      {"overtaking in the next lane", {3.5f, 0.0f}, {0.0f, 20.0f}, 10.0f, false},
      {"drifting slowly towards it while overtaking", {3.5f, 0.0f}, {-1.0f, 15.0f}, 10.0f, false},
      {"standing behind a car that stands for it", {0.0f, -4.4f}, {0.0f, 0.0f}, 0.0f, false},
      {"rolling gently up to a standing car", {0.0f, -4.4f}, {0.0f, 1.5f}, 0.0f, false},
      {"driving away from its tail", {0.0f, -4.4f}, {0.0f, -10.0f}, 0.0f, false},
      {"fast but still far behind", {0.0f, -8.0f}, {0.0f, 30.0f}, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AboutToHit(RoadUser{c.at, c.velocity, kPatrolCar}, kNorthbound, c.carSpeed), c.hit);
  }
}

TEST(TrafficHitTest, AHitCarsWayBackToItsLaneIsBlockedByWhoeverStandsOnIt) {
  const engine::Vec2 lying{0.0f, 0.0f}, place{0.0f, 20.0f};
  // The way back has a margin beyond touching: the officer 2 m aside is 1.1 m from the car's side,
  // more than his 0.4 m radius, and still blocks it. The place where the car lies counts too, as
  // 4.0 - 2.1 = 1.9 m behind the tail is within 2.4 m, while 6.0 - 2.1 = 3.9 m is clear.
  const struct {
    const char* name;
    engine::Vec2 at;
    float radius;
    engine::Vec2 from, to;
    bool inTheWay;
  } cases[] = {
      {"the patrol car halfway along", {1.0f, 10.0f}, kPatrolCar, lying, place, true},
      {"the patrol car on the car's place in the lane", {0.0f, 21.0f}, kPatrolCar, lying, place, true},
      {"the patrol car still against the car where it lies", {0.0f, -4.0f}, kPatrolCar, lying, place, true},
      {"the patrol car a lane aside", {6.0f, 10.0f}, kPatrolCar, lying, place, false},
      {"the patrol car behind it, driven off", {0.0f, -6.0f}, kPatrolCar, lying, place, false},
      {"the officer on foot on the way", {2.0f, 10.0f}, kOfficer, lying, place, true},
      {"the officer on foot a pace aside", {3.5f, 10.0f}, kOfficer, lying, place, false},
      {"the patrol car against a car already on its place", {0.0f, 24.0f}, kPatrolCar, place, place, true},
      {"the patrol car clear of a car already on its place", {5.0f, 20.0f}, kPatrolCar, place, place, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The user's velocity is zero throughout, so the answers rest on place and radius. Where from
    // equals to, the path has no length and the car's own spot is what must be free.
    EXPECT_EQ(InTheWayBack(RoadUser{c.at, {0.0f, 0.0f}, c.radius}, c.from, c.to), c.inTheWay);
  }
}

}  // namespace
