#pragma once
// The city's traffic as the game rules see it, without scene objects: cars along the street
// graph's lanes and turning paths, each following what is ahead (the car in front, a red
// light, the officer or the player's vehicle in its lane), pulling over for a siren coming up
// behind and waiting when shoved, until it drives on.
#include <string>
#include <vector>

#include "game/traffic/CarFollowing.h"
#include "game/traffic/StreetGraph.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/math/Random.h"

namespace game {

/// The officer or the player's vehicle, as the traffic sees them.
struct RoadUser {
  engine::Vec2 position{0.0f};
  engine::Vec2 velocity{0.0f};
  float radius = 0.5f;
  bool siren = false;  // a police vehicle with its siren on
  bool player = true;  // the officer or his vehicle, not a passer-by on a crossing
};

enum class CarState { Driving, PullingOver, Shoved };

struct TrafficCar {
  int id = 0;
  int shape = 0;
  int colour = 0;
  int lane = -1;      // the lane it is on, or the one it turned from
  int turn = -1;      // the turning path it is on, -1 on a lane
  int nextTurn = -1;  // the turn it takes at the lane's end, -1 where the lane ends the city
  float s = 0.0f;     // metres along the lane or turn, at its middle
  float speed = 0.0f;
  float aside = 0.0f;  // metres right of the lane's line, towards the kerb
  CarState state = CarState::Driving;
  float waitSeconds = 0.0f;  // pulled over: since the siren passed; shoved: left to wait
  bool heldByUser = false;   // standing for the officer or the player's vehicle
  bool leftCity = false;     // ran off a street's end: to be taken away
};

/// Something notable a car did, for the trace: "stopped-for-player", "yielded" (pulled over
/// for the siren), "resumed", "hit".
struct TrafficEvent {
  int car = 0;
  std::string kind;
};

struct CarPose {
  engine::Vec2 position{0.0f};
  engine::Vec2 heading{0.0f, 1.0f};
};

class TrafficCars {
 public:
  static constexpr float kLength = 4.2f;
  static constexpr float kWidth = 1.8f;

  explicit TrafficCars(const StreetGraph& graph) : graph_(graph) {}

  /// A car on `lane`, `s` metres along, at the lane's speed; false (nothing added) for a lane
  /// that does not exist or a place taken by another car.
  bool Add(int id, int lane, float s, int shape, int colour, engine::Random::Sequence& random);
  void Remove(int id);
  /// The car was hit: it stands (the physics moves it) for `seconds`, then drives on.
  void Shove(int id, float seconds, std::vector<TrafficEvent>& events);
  /// A shoved car stands at least `seconds` longer before it drives on; any other is left alone.
  void HoldShoved(int id, float seconds);

  /// One step of `seconds` at game time `now`.
  void Step(float seconds, double now, const std::vector<RoadUser>& users, engine::Random::Sequence& random,
            std::vector<TrafficEvent>& events);

  const std::vector<TrafficCar>& Cars() const { return cars_; }
  const TrafficCar* Find(int id) const;
  CarPose PoseOf(const TrafficCar& car) const;
  /// Whether a place on a lane is free of cars, `clearance` metres either way.
  bool LaneFreeAt(int lane, float s, float clearance) const;

  DrivingStyle style;

 private:
  struct Ahead {
    float gap;
    float speed;
    bool player;  // the officer or his vehicle
  };
  const StreetPath& PathOf(const TrafficCar& car) const;
  Ahead NearestAhead(const TrafficCar& car, double now, const std::vector<RoadUser>& users) const;
  void Advance(TrafficCar& car, float distance, engine::Random::Sequence& random);
  void PickTurn(TrafficCar& car, engine::Random::Sequence& random) const;
  bool MayPullAside(const TrafficCar& car) const;
  /// Aside and not where the game's places must stay clear.
  bool MayStopAside(const TrafficCar& car) const;
  void PullOverFor(TrafficCar& car, const std::vector<RoadUser>& users, float seconds, std::vector<TrafficEvent>& events);
  int PathKey(const TrafficCar& car) const;

  const StreetGraph& graph_;
  std::vector<TrafficCar> cars_;                 // in id order
  std::vector<std::vector<std::size_t>> onPath_;  // per path key, the cars on it (rebuilt each step)
};

}  // namespace game
