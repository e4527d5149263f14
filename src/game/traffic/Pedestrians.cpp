/*
 * Moves walkers over a network of links built from the graph's sidewalks and crossings, joined
 * where they share a corner. Add puts a person on a link, and Step then carries each one through
 * the time slice: a jump or fall runs out first, otherwise vehicles are tested before any walking.
 * At a link's end ChooseNext picks the next link and MayEnter asks its light; GoOn then moves the
 * person over, or they stay Waiting with the choice kept in `next`. Results leave through PoseOf
 * and the events Step appends.
 */
#include "game/traffic/Pedestrians.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kStride = 1.6f;         // metres of a double step
constexpr float kKeepRight = 0.6f;      // off the middle when someone comes the other way
constexpr float kMakeWay = 0.9f;        // off it for the officer
constexpr float kSideSpeed = 1.0f;      // metres per second sideways, walking
// For kJumpSeconds this covers 2.5 m, enough for the 2 m sideways that a jump asks for at most.
constexpr float kJumpSpeed = 5.0f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kDownSeconds = 3.0f;
constexpr float kGreenToStart = 4.0f;   // nobody starts over on the last seconds of green
constexpr float kVehicle = 1.0f;        // a road user wider than this is a vehicle

engine::Vec2 RightOf(engine::Vec2 heading) { return {heading.y, -heading.x}; }

}  // namespace

// Sidewalks come first in links_, then crossings; a pair with a negative corner is skipped, so
// later link indexes shift down. A link is listed at both its corners because it can be walked
// either way. The graph is held by reference and must outlive this object.
Pedestrians::Pedestrians(const StreetGraph& graph) : graph_(graph), linksAt_(graph.corners.size()) {
  const auto add = [&](int from, int to, int crossing) {
    if (from < 0 || to < 0) return;
    const int index = static_cast<int>(links_.size());
    links_.push_back({from, to, crossing, glm::length(Corner(to) - Corner(from))});
    linksAt_[static_cast<std::size_t>(from)].push_back(index);
    linksAt_[static_cast<std::size_t>(to)].push_back(index);
  };
  for (const auto& [from, to] : graph.sidewalks) add(from, to, -1);
  for (std::size_t i = 0; i < graph.crossings.size(); ++i)
    add(graph.crossings[i].from, graph.crossings[i].to, static_cast<int>(i));
}

const Pedestrian* Pedestrians::Find(int id) const {
  // The binary search relies on people_ staying sorted by id, which Add keeps by inserting at the
  // same lower bound. The pointer returned goes stale once Add or Remove changes the list.
  const auto found = std::lower_bound(people_.begin(), people_.end(), id, [](const Pedestrian& p, int i) { return p.id < i; });
  return found != people_.end() && found->id == id ? &*found : nullptr;
}

bool Pedestrians::Add(int id, int link, float s, engine::Random::Sequence& random) {
  if (link < 0 || link >= static_cast<int>(links_.size()) || Find(id)) return false;
  Pedestrian person;
  person.id = id;
  person.link = link;
  person.reversed = random.Range(0, 2) == 1;
  person.s = std::clamp(s, 0.0f, links_[static_cast<std::size_t>(link)].length);
  person.speed = random.Range(1.1f, 1.7f);
  person.colour = random.Range(0, 8);
  person.stride = random.Range(0.0f, 1.0f);
  const auto at = std::lower_bound(people_.begin(), people_.end(), id, [](const Pedestrian& p, int i) { return p.id < i; });
  people_.insert(at, person);
  return true;
}

void Pedestrians::Remove(int id) {
  std::erase_if(people_, [id](const Pedestrian& p) { return p.id == id; });
}

CarPose Pedestrians::PoseOf(const Pedestrian& person) const {
  const WalkLink& link = links_[static_cast<std::size_t>(person.link)];
  engine::Vec2 a = Corner(link.from);
  engine::Vec2 b = Corner(link.to);
  // `s` counts from the corner the person set out from, so the ends are swapped for a reversed
  // one: s = 5 then means 5 m from link.to.
  if (person.reversed) std::swap(a, b);
  const engine::Vec2 heading = link.length > 0.0f ? (b - a) / link.length : engine::Vec2(0.0f, 1.0f);
  return {a + heading * person.s + RightOf(heading) * person.aside, heading};
}

bool Pedestrians::MayEnter(int link, double now) const {
  const int crossing = links_[static_cast<std::size_t>(link)].crossing;
  if (crossing < 0) return true;
  const StreetCrossing& over = graph_.crossings[static_cast<std::size_t>(crossing)];
  // With 3.9 s of green left the answer is no, with 4 s yes. A green set shorter than
  // kGreenToStart would therefore keep people off the crossings for good.
  return graph_.GreenLeft(over.junction, over.phase, now) >= kGreenToStart;
}

void Pedestrians::ChooseNext(Pedestrian& person, engine::Random::Sequence& random) const {
  const WalkLink& link = links_[static_cast<std::size_t>(person.link)];
  const int corner = person.reversed ? link.from : link.to;
  std::vector<int> ways;
  for (const int other : linksAt_[static_cast<std::size_t>(corner)])
    if (other != person.link) ways.push_back(other);
  // At a dead end the only way is the same link again, which GoOn turns into walking back.
  person.next = ways.empty() ? person.link : ways[static_cast<std::size_t>(random.Range(0, static_cast<int>(ways.size())))];
}

void Pedestrians::DodgeVehicles(Pedestrian& person, const std::vector<RoadUser>& users, std::vector<TrafficEvent>& events) {
  const CarPose pose = PoseOf(person);
  for (const RoadUser& user : users) {
    if (user.radius <= kVehicle) continue;
    const engine::Vec2 offset = pose.position - user.position;
    const float distance = glm::length(offset);
    const float speed = glm::length(user.velocity);
    // Contact is tested before the jump, so someone already touched falls instead of leaping. For
    // a vehicle of radius 2.4 m that means closer than 2.8 m at more than 3 m/s; a slower one
    // knocks nobody down.
    if (distance < user.radius + 0.4f && speed > 3.0f) {
      person.state = WalkerState::Fallen;
      person.seconds = kDownSeconds;
      events.push_back({person.id, "knocked-down"});
      return;
    }
    // The dot product drops vehicles moving away, and the lower speed limit also keeps the
    // division below from dividing by zero.
    if (speed < 5.0f || distance > 10.0f || glm::dot(user.velocity, offset) <= 0.0f) continue;
    const engine::Vec2 travel = user.velocity / speed;
    const float across = travel.x * offset.y - travel.y * offset.x;  // which side of its way
    if (std::abs(across) > user.radius + 1.0f) continue;
    // away from the vehicle's way, as far as the sidewalk (or the crossing's stripe) allows
    const engine::Vec2 away = engine::Vec2(-travel.y, travel.x) * (across >= 0.0f ? 1.0f : -1.0f);
    // `aside` grows to the person's right, so the direction away is turned into a sign. A vehicle
    // going (0, 1) with the person at offset (0.5, 5) gives across = -0.5 and away = (1, 0);
    // facing (0, 1) that is their right, so from aside 0 they aim for 2 and are held at 1.2.
    const float sign = glm::dot(away, RightOf(pose.heading)) >= 0.0f ? 1.0f : -1.0f;
    person.state = WalkerState::Jumping;
    person.seconds = kJumpSeconds;
    person.jumpTo = std::clamp(person.aside + sign * 2.0f, -kSidewalkHalf, kSidewalkHalf);
    events.push_back({person.id, "jumped"});
    return;
  }
}

void Pedestrians::Step(float seconds, double now, const std::vector<RoadUser>& users, engine::Random::Sequence& random,
                       std::vector<TrafficEvent>& events) {
  if (seconds <= 0.0f) return;
  std::vector<std::vector<std::size_t>> onLink(links_.size());
  for (std::size_t i = 0; i < people_.size(); ++i) onLink[static_cast<std::size_t>(people_[i].link)].push_back(i);
  for (std::size_t i = 0; i < people_.size(); ++i) {
    Pedestrian& person = people_[i];
    if (person.state == WalkerState::Fallen || person.state == WalkerState::Jumping) {
      if (person.state == WalkerState::Jumping)
        person.aside += std::clamp(person.jumpTo - person.aside, -kJumpSpeed * seconds, kJumpSpeed * seconds);
      person.seconds -= seconds;
      if (person.seconds <= 0.0f) {
        if (person.state == WalkerState::Fallen) events.push_back({person.id, "got-up"});
        // `s` was untouched meanwhile, so someone knocked over while waiting stands at the link's
        // end still and chooses a way afresh on the next step.
        person.state = WalkerState::Walking;
      }
      continue;
    }
    DodgeVehicles(person, users, events);
    if (person.state != WalkerState::Walking && person.state != WalkerState::Waiting) continue;
    if (person.state == WalkerState::Waiting) {
      if (!MayEnter(person.next, now)) continue;
      person.state = WalkerState::Walking;
      GoOn(person, 0.0f);
    }
    const WalkLink& link = links_[static_cast<std::size_t>(person.link)];
    // those ahead on the same link: follow one going the same way, keep right of one coming
    float speed = person.speed;
    float wantedAside = 0.0f;
    for (const std::size_t other : onLink[static_cast<std::size_t>(person.link)]) {
      if (other == i) continue;
      const Pedestrian& them = people_[other];
      const bool sameWay = them.reversed == person.reversed;
      // Someone coming the other way measures `s` from the far end. On a 20 m link, with this
      // person at 5 and the other at 13, the other is 7 m along, so 2 m ahead; both keep 0.6 m to
      // their own right and pass 1.2 m apart.
      const float ahead = (sameWay ? them.s : link.length - them.s) - person.s;
      if (sameWay && ahead > 0.0f && ahead < 1.2f && std::abs(them.aside - person.aside) < 0.5f)
        speed = std::min(speed, them.state == WalkerState::Walking ? them.speed : 0.0f);
      if (!sameWay && ahead > 0.0f && ahead < 3.0f) wantedAside = kKeepRight;
    }
    const CarPose pose = PoseOf(person);
    for (const RoadUser& user : users) {
      if (user.radius > kVehicle) continue;
      const engine::Vec2 offset = user.position - pose.position;
      const float ahead = glm::dot(offset, pose.heading);
      if (ahead > 0.0f && ahead < 2.5f && std::abs(pose.heading.x * offset.y - pose.heading.y * offset.x) < 0.8f)
        wantedAside = kMakeWay;
    }
    person.aside += std::clamp(wantedAside - person.aside, -kSideSpeed * seconds, kSideSpeed * seconds);
    person.s += speed * seconds;
    person.stride = std::fmod(person.stride + speed * seconds / kStride, 1.0f);
    if (person.s < link.length) continue;
    // at the corner: on along another way, or wait for the light of a crossing
    const float over = person.s - link.length;
    ChooseNext(person, random);
    if (MayEnter(person.next, now)) {
      GoOn(person, over);
    } else {
      person.s = link.length;
      person.state = WalkerState::Waiting;
    }
  }
}

void Pedestrians::GoOn(Pedestrian& person, float metres) const {
  const WalkLink& link = links_[static_cast<std::size_t>(person.link)];
  // The corner has to be read before person.link changes. When `next` is the same link, walked
  // from `from` to `to`, the corner is `to`, so `reversed` becomes true and the person turns
  // round.
  const int corner = person.reversed ? link.from : link.to;
  person.link = person.next;
  person.reversed = links_[static_cast<std::size_t>(person.link)].from != corner;
  person.s = std::min(metres, links_[static_cast<std::size_t>(person.link)].length);
}

}  // namespace game
