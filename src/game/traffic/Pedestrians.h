#pragma once
// The people on the sidewalks, without scene objects: each walks the street graph's sidewalk
// paths from corner to corner, waits at a crossing until its light is green and crosses,
// keeps right of those coming the other way and of the officer, jumps out of the way of a
// fast vehicle coming at them, and falls when hit, to get up again a little later.
#include <string>
#include <vector>

#include "game/traffic/StreetGraph.h"
#include "game/traffic/TrafficCars.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/math/Random.h"

namespace game {

enum class WalkerState { Walking, Waiting, Jumping, Fallen };

struct Pedestrian {
  int id = 0;
  int colour = 0;
  int link = -1;      // the sidewalk or crossing walked, in the order of WalkLinks()
  bool reversed = false;  // walking the link from its second corner to its first
  float s = 0.0f;     // metres along the link, in the walking direction
  float speed = 1.4f;  // what this person walks at
  float aside = 0.0f;  // metres right of the link's line
  float stride = 0.0f;  // 0 to 1 through a double step
  WalkerState state = WalkerState::Walking;
  float seconds = 0.0f;  // left in a jump or on the ground
  float jumpTo = 0.0f;   // the aside a jump ends at
  int next = -1;         // the link a waiting person goes on to
};

/// A way between two corners: a sidewalk, or a crossing over a junction's arm.
struct WalkLink {
  int from = -1;
  int to = -1;
  int crossing = -1;  // index in the graph's crossings, -1 for a sidewalk
  float length = 0.0f;
};

class Pedestrians {
 public:
  static constexpr float kSidewalkHalf = 1.2f;  // how far off its middle a person may walk

  explicit Pedestrians(const StreetGraph& graph);

  /// A person on `link` `s` metres from its first corner; false for a link that does not exist.
  bool Add(int id, int link, float s, engine::Random::Sequence& random);
  void Remove(int id);
  /// `users` are the officer and the player's vehicle; a user of a radius above 1 m is a vehicle.
  void Step(float seconds, double now, const std::vector<RoadUser>& users, engine::Random::Sequence& random,
            std::vector<TrafficEvent>& events);

  const std::vector<Pedestrian>& People() const { return people_; }
  const Pedestrian* Find(int id) const;
  const std::vector<WalkLink>& WalkLinks() const { return links_; }
  /// Where a person stands and which way they face.
  CarPose PoseOf(const Pedestrian& person) const;

 private:
  engine::Vec2 Corner(int corner) const { return graph_.corners[static_cast<std::size_t>(corner)]; }
  void ChooseNext(Pedestrian& person, engine::Random::Sequence& random) const;
  /// From the corner at the end of its link onto `next`, `metres` along it.
  void GoOn(Pedestrian& person, float metres) const;
  bool MayEnter(int link, double now) const;
  void DodgeVehicles(Pedestrian& person, const std::vector<RoadUser>& users, std::vector<TrafficEvent>& events);

  const StreetGraph& graph_;
  std::vector<WalkLink> links_;
  std::vector<std::vector<int>> linksAt_;  // per corner
  std::vector<Pedestrian> people_;         // in id order
};

}  // namespace game
