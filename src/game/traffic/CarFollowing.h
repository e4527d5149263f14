#pragma once
// How a traffic car follows what is ahead of it: the Intelligent Driver Model. It keeps a
// desired speed on a free road, a safe time gap behind a leader, and brakes comfortably for
// a stopped one (a car, a red light, the officer), harder only when it must.
namespace game {

struct DrivingStyle {
  float maxAcceleration = 1.5f;  // m/s^2
  float comfortableBraking = 2.5f;
  float timeGap = 1.2f;          // seconds behind the leader
  float standstillGap = 2.0f;    // metres to the leader's tail when stopped
  float hardestBraking = 9.0f;   // what tyres give
};

/// The acceleration of a car at `speed` wanting `desiredSpeed`, `gap` metres behind something
/// moving at `leaderSpeed` (a gap of infinity: nothing ahead).
float FollowingAcceleration(const DrivingStyle& style, float speed, float desiredSpeed, float gap, float leaderSpeed);

}  // namespace game
