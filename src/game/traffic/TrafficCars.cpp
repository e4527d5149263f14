/*
 * Carries cars along the lanes and turning paths of a street graph. Step makes two passes over
 * cars_: the first settles the siren state, sideways offset and acceleration of every car that is
 * not shoved, the second moves them, so positions and speeds hold still while decisions are made.
 * A car's place is a path and the metres along it, which PoseOf turns into a point on the ground.
 * The list stays sorted by id, and the per-path index holds only for the step that built it.
 */
#include "game/traffic/TrafficCars.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float kLookAhead = 60.0f;     // metres a driver looks down the road
constexpr float kUserAhead = 35.0f;     // how far ahead the officer or a vehicle holds a car up
constexpr float kSirenBehind = 30.0f;   // a siren this close behind makes a car pull over
constexpr float kPulledAside = 2.0f;    // metres towards the kerb
constexpr float kSideSpeed = 1.5f;      // metres per second sideways
constexpr float kWaitAfterSiren = 1.5f;
constexpr float kTurnSpeed = 7.0f;      // metres per second round a corner
constexpr float kCrawlSpeed = 3.0f;     // aside for a siren where no car may stop
constexpr float kInfinite = std::numeric_limits<float>::infinity();

// Heading {0, 1} gives {1, 0}; a positive `aside` therefore moves a car to its right.
engine::Vec2 RightOf(engine::Vec2 heading) { return {heading.y, -heading.x}; }
// With a unit vector as `a`, the absolute value is how far `b` lies from the line along `a`.
float Cross(engine::Vec2 a, engine::Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

// Lanes take the first keys and turns follow: with 10 lanes, turn 3 has key 13. `turn` is tested
// first because a turning car keeps the number of the lane it left.
int TrafficCars::PathKey(const TrafficCar& car) const {
  return car.turn >= 0 ? static_cast<int>(graph_.lanes.size()) + car.turn : car.lane;
}

const StreetPath& TrafficCars::PathOf(const TrafficCar& car) const {
  return car.turn >= 0 ? graph_.turns[static_cast<std::size_t>(car.turn)].path
                       : graph_.lanes[static_cast<std::size_t>(car.lane)].path;
}

// Binary search, which works only while cars_ is in id order. The pointer goes stale once Add or
// Remove changes the list.
const TrafficCar* TrafficCars::Find(int id) const {
  const auto found = std::lower_bound(cars_.begin(), cars_.end(), id, [](const TrafficCar& c, int i) { return c.id < i; });
  return found != cars_.end() && found->id == id ? &*found : nullptr;
}

bool TrafficCars::LaneFreeAt(int lane, float s, float clearance) const {
  return std::none_of(cars_.begin(), cars_.end(), [&](const TrafficCar& car) {
    // Without the `turn` test, a car inside a junction would still block the lane it has left.
    return car.turn < 0 && car.lane == lane && std::abs(car.s - s) < clearance;
  });
}

bool TrafficCars::Add(int id, int lane, float s, int shape, int colour, engine::Random::Sequence& random) {
  if (lane < 0 || lane >= static_cast<int>(graph_.lanes.size()) || Find(id)) return false;
  const StreetLane& street = graph_.lanes[static_cast<std::size_t>(lane)];
  // Distances run from middle to middle, so one car length plus the standstill gap leaves just
  // that gap between the bodies.
  if (s < 0.0f || s > street.path.Length() || !LaneFreeAt(lane, s, kLength + style.standstillGap)) return false;
  TrafficCar car;
  car.id = id;
  car.lane = lane;
  car.s = s;
  // Starts at four fifths of the lane's speed: 8.8 on a lane of 11.
  car.speed = street.speed * 0.8f;
  car.shape = shape;
  car.colour = colour;
  PickTurn(car, random);
  // Inserting at the lower bound keeps the id order that Find relies on.
  const auto at = std::lower_bound(cars_.begin(), cars_.end(), id, [](const TrafficCar& c, int i) { return c.id < i; });
  cars_.insert(at, car);
  return true;
}

void TrafficCars::Remove(int id) {
  std::erase_if(cars_, [id](const TrafficCar& car) { return car.id == id; });
}

void TrafficCars::Shove(int id, float seconds, std::vector<TrafficEvent>& events) {
  for (TrafficCar& car : cars_) {
    // A second hit neither restarts the wait nor reports again; HoldShoved is the way to lengthen
    // it.
    if (car.id != id || car.state == CarState::Shoved) continue;
    car.state = CarState::Shoved;
    car.speed = 0.0f;
    car.waitSeconds = seconds;
    events.push_back({id, "hit"});
  }
}

void TrafficCars::HoldShoved(int id, float seconds) {
  // The larger value wins, so calls repeated every step do not add up: with 3 seconds left,
  // holding for 2 changes nothing.
  for (TrafficCar& car : cars_)
    if (car.id == id && car.state == CarState::Shoved) car.waitSeconds = std::max(car.waitSeconds, seconds);
}

void TrafficCars::PickTurn(TrafficCar& car, engine::Random::Sequence& random) const {
  const std::vector<int>& turns = graph_.lanes[static_cast<std::size_t>(car.lane)].turns;
  // -1 marks a lane with no way on; Advance then flags the car as having left the city.
  car.nextTurn = turns.empty() ? -1 : turns[static_cast<std::size_t>(random.Range(0, static_cast<int>(turns.size())))];
}

CarPose TrafficCars::PoseOf(const TrafficCar& car) const {
  const StreetPath& path = PathOf(car);
  const engine::Vec2 heading = path.DirectionAt(car.s);
  return {path.At(car.s) + RightOf(heading) * car.aside, heading};
}

bool TrafficCars::MayPullAside(const TrafficCar& car) const {
  if (car.turn >= 0) return false;  // never inside a junction
  const StreetLane& lane = graph_.lanes[static_cast<std::size_t>(car.lane)];
  return lane.stopLine < 0.0f || car.s < lane.stopLine - 10.0f;  // nor just before its stop line
}

bool TrafficCars::MayStopAside(const TrafficCar& car) const {
  const StreetLane& lane = graph_.lanes[static_cast<std::size_t>(car.lane)];
  return MayPullAside(car) && std::none_of(lane.keepClear.begin(), lane.keepClear.end(), [&](engine::Vec2 span) {
           // The span grows by a full car length at both ends, though `s` is the car's middle: a
           // span from 20 to 30 rules out stopping between 15.8 and 34.2.
           return car.s + kLength > span.x && car.s - kLength < span.y;
         });
}

TrafficCars::Ahead TrafficCars::NearestAhead(const TrafficCar& car, double now, const std::vector<RoadUser>& users) const {
  // An infinite gap means a free road; Step tests for it before limiting the move.
  Ahead nearest{kInfinite, 0.0f, false};
  const auto consider = [&](float gap, float speed, bool player) {
    if (gap < nearest.gap) nearest = {gap, speed, player};
  };
  // cars on this path and the next two, as far as the driver looks
  TrafficCar probe = car;
  // For a car at 50 on a lane of 100, the next path starts at 50; a leader 3 metres into it is 53
  // away, a gap of 48.8 between the bodies.
  float before = 0.0f;  // metres from the car to the start of the probed path
  for (int hop = 0; hop < 3 && before < kLookAhead; ++hop) {
    for (const std::size_t other : onPath_[static_cast<std::size_t>(PathKey(probe))]) {
      const TrafficCar& leader = cars_[other];
      const float distance = before + leader.s - (hop == 0 ? car.s : 0.0f);
      // A car a metre or more aside no longer blocks the lane. Taking off one length turns the
      // distance between middles into bumper to bumper.
      if (leader.id != car.id && distance > 0.0f && leader.aside < 1.0f) consider(distance - kLength, leader.speed, false);
    }
    const float rest = PathOf(probe).Length() - (hop == 0 ? car.s : 0.0f);
    if (probe.turn < 0) {
      const StreetLane& lane = graph_.lanes[static_cast<std::size_t>(probe.lane)];
      // the stop line, on red, and on amber when there is room to stop
      if (lane.junction >= 0 && (hop > 0 || car.s + kLength / 2 < lane.stopLine + 0.5f)) {
        // Measured from the car's front. A front up to half a metre over the line still waits;
        // beyond that the car drives on whatever the light shows.
        const float toLine = before + lane.stopLine - (hop == 0 ? car.s : 0.0f) - kLength / 2;
        const SignalLight light = graph_.SignalAt(lane.junction, lane.phase, now);
        // Stopping takes speed squared over twice the braking: at 10 metres per second and a
        // braking of 2, that is 25 metres. With less room the car runs the amber.
        const bool canStop = toLine > car.speed * car.speed / (2.0f * style.comfortableBraking);
        if (light == SignalLight::Red || (light == SignalLight::Amber && canStop)) consider(toLine, 0.0f, false);
      }
      if (probe.nextTurn < 0) break;
      probe.turn = probe.nextTurn;
    } else {
      probe.lane = graph_.turns[static_cast<std::size_t>(probe.turn)].to;
      probe.turn = -1;
      const std::vector<int>& turns = graph_.lanes[static_cast<std::size_t>(probe.lane)].turns;
      probe.nextTurn = turns.empty() ? -1 : turns.front();  // a guess: straight on is listed first
    }
    before += rest;
  }
  // the officer and the player's vehicle, when they stand or move in the car's way
  const CarPose pose = PoseOf(car);
  for (const RoadUser& user : users) {
    const engine::Vec2 offset = user.position - pose.position;
    const float along = glm::dot(offset, pose.heading);
    const float across = std::abs(Cross(pose.heading, offset));
    // A straight strip along the heading: for a radius of 0.5 it reaches 1.7 metres to either
    // side. A user coming towards the car counts as standing, since negative speeds are raised to
    // 0.
    if (along > 0.0f && along < kUserAhead && across < kWidth / 2 + user.radius + 0.3f)
      consider(along - kLength / 2 - user.radius, std::max(0.0f, glm::dot(user.velocity, pose.heading)), user.player);
  }
  return nearest;
}

void TrafficCars::Advance(TrafficCar& car, float distance, engine::Random::Sequence& random) {
  car.s += distance;
  // Loops because one step may cross several short paths; the overshoot carries over, so 1.5
  // metres past the end becomes 1.5 on the next path.
  while (!car.leftCity && car.s > PathOf(car).Length()) {
    const float over = car.s - PathOf(car).Length();
    if (car.turn >= 0) {
      car.lane = graph_.turns[static_cast<std::size_t>(car.turn)].to;
      car.turn = -1;
      PickTurn(car, random);
    } else if (car.nextTurn >= 0) {
      car.turn = car.nextTurn;
    } else {
      // The car stays in cars_ until Remove is called with its id.
      car.leftCity = true;
      return;
    }
    car.s = over;
  }
}

void TrafficCars::PullOverFor(TrafficCar& car, const std::vector<RoadUser>& users, float seconds,
                              std::vector<TrafficEvent>& events) {
  const CarPose pose = PoseOf(car);
  bool sirenBehind = false;
  for (const RoadUser& user : users) {
    if (!user.siren) continue;
    const engine::Vec2 offset = user.position - pose.position;
    const float along = glm::dot(offset, pose.heading);
    const float across = std::abs(Cross(pose.heading, offset));
    const bool coming = glm::dot(user.velocity, pose.heading) > 3.0f;
    // A siren must be moving up to start the pull-over, but one that halts behind a car already
    // aside still keeps it there.
    sirenBehind = sirenBehind || (along < -2.0f && along > -kSirenBehind && across < 3.0f && (coming || car.state == CarState::PullingOver));
  }
  if (car.state == CarState::Driving && sirenBehind && MayPullAside(car)) {
    car.state = CarState::PullingOver;
    car.waitSeconds = 0.0f;
    events.push_back({car.id, "yielded"});
  } else if (car.state == CarState::PullingOver) {
    // Counts the time since the siren was last behind, starting again whenever it returns.
    car.waitSeconds = sirenBehind ? 0.0f : car.waitSeconds + seconds;
    if (car.waitSeconds >= kWaitAfterSiren) {
      car.state = CarState::Driving;
      events.push_back({car.id, "resumed"});
    }
  }
  const float wanted = car.state == CarState::PullingOver ? kPulledAside : 0.0f;
  // Runs in both states, so it also eases the car back into its lane; the full 2 metres take about
  // 1.3 seconds.
  car.aside += std::clamp(wanted - car.aside, -kSideSpeed * seconds, kSideSpeed * seconds);
}

void TrafficCars::Step(float seconds, double now, const std::vector<RoadUser>& users, engine::Random::Sequence& random,
                       std::vector<TrafficEvent>& events) {
  // A negative step would swap the bounds of the clamp in PullOverFor, which std::clamp does not
  // allow.
  if (seconds <= 0.0f) return;
  onPath_.assign(graph_.lanes.size() + graph_.turns.size(), {});
  for (std::size_t i = 0; i < cars_.size(); ++i) onPath_[static_cast<std::size_t>(PathKey(cars_[i]))].push_back(i);
  // every car decides on what the others did last step, so the order of the list is no rule
  std::vector<float> accelerations(cars_.size(), 0.0f);
  // Entries of shoved cars are never filled in; the second pass skips those same cars before
  // reading them.
  std::vector<Ahead> ahead(cars_.size());
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    TrafficCar& car = cars_[i];
    if (car.state == CarState::Shoved) continue;
    PullOverFor(car, users, seconds, events);
    ahead[i] = NearestAhead(car, now, users);
    const float laneSpeed = graph_.lanes[static_cast<std::size_t>(car.lane)].speed;
    // aside for a siren it stops, or crawls on where the game's places must stay clear
    const float aside = MayStopAside(car) ? 0.0f : kCrawlSpeed;
    // Pulling over outranks the turn speed, so a car that reaches a junction while yielding crawls
    // through it instead of stopping there.
    const float desired = car.state == CarState::PullingOver ? aside : car.turn >= 0 ? std::min(laneSpeed, kTurnSpeed) : laneSpeed;
    accelerations[i] = FollowingAcceleration(style, car.speed, desired, ahead[i].gap, ahead[i].speed);
  }
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    TrafficCar& car = cars_[i];
    if (car.state == CarState::Shoved) {
      car.waitSeconds -= seconds;
      if (car.waitSeconds <= 0.0f) {
        car.state = CarState::Driving;
        events.push_back({car.id, "resumed"});
      }
      // A car released here moves only from the next step, as it has no acceleration for this one.
      continue;
    }
    car.speed = std::max(0.0f, car.speed + accelerations[i] * seconds);
    // the model only creeps up to its standstill gap; a driver stops there
    if (ahead[i].gap < style.standstillGap * 1.25f && car.speed < 1.0f) car.speed = 0.0f;
    // never into what is ahead, whatever the model says
    const float room = std::isfinite(ahead[i].gap) ? std::max(0.0f, ahead[i].gap - 0.5f) : car.speed * seconds;
    // Leaves half a metre to the obstacle. At 10 metres per second, a step of 0.1 and a gap of
    // 1.2, the car moves 0.7 instead of 1 and its speed drops to 7, so followers see its real
    // pace.
    const float distance = std::min(car.speed * seconds, room);
    if (distance < car.speed * seconds) car.speed = distance / seconds;
    Advance(car, distance, random);
    const bool held = ahead[i].player && car.speed < 0.3f;
    // Reported once per stop: the flag clears only above 2 metres per second, so creeping forward
    // does not repeat the event.
    if (held && !car.heldByUser) events.push_back({car.id, "stopped-for-player"});
    if (held) car.heldByUser = true;
    else if (car.speed > 2.0f) car.heldByUser = false;
  }
}

}  // namespace game
