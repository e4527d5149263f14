/*
 * Runs simulated pedestrians on a small street graph parsed from JSON and checks where they walk,
 * when they cross and how they react to a car. Corner holds the graph, the crowd, the random
 * sequence, the event list and the clock; each test calls Step in fixed slices and advances the
 * clock itself. Step receives the road users as an argument, so an empty list means a street
 * without cars. Events pile up over a test and are counted at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/traffic/Pedestrians.h"
#include "platform/engine/content/ContentReport.h"

using namespace game;

namespace {

// One junction at the origin with a crossing over each of its four arms, and the sidewalks
// from its two northern corners up to a pair of corners 40 m on.
const char* kCorner = R"({
  "signals": {"green": 12, "amber": 3},
  "junctions": [{"position": [0, 0], "size": [12, 12]}],
  "lanes": [], "turns": [],
  "corners": [[-7.5, -7.5], [-7.5, 7.5], [7.5, -7.5], [7.5, 7.5], [-7.5, 40], [7.5, 40]],
  "crossings": [{"junction": 0, "from": 1, "to": 3, "phase": 1}, {"junction": 0, "from": 0, "to": 2, "phase": 1},
                {"junction": 0, "from": 0, "to": 1, "phase": 0}, {"junction": 0, "from": 2, "to": 3, "phase": 0}],
  "sidewalks": [[1, 4], [3, 5], [4, 5]]
})";

constexpr float kStep = 0.05f;

// Projects p onto the line and clamps to the segment's ends. For p = (1, 2), a = (0, 0), b = (4,
// 0), t is 4 / 16 = 0.25, the nearest point is (1, 0) and the distance 2. The ends must differ, or
// the division is by zero.
float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

struct Corner {
  // Must be declared before people, which is constructed from it; members are initialised in order
  // of declaration.
  StreetGraph graph;
  Pedestrians people;
  // A fixed seed makes every run repeat the same walk.
  engine::Random::Sequence random{11};
  std::vector<TrafficEvent> events;
  double now = 0.0;
  Corner() : graph(Read()), people(graph) {}
  static StreetGraph Read() {
    engine::ContentReport report;
    auto graph = StreetGraph::Parse(kCorner, "corner.json", report);
    // ASSERT cannot be used in a function that returns a value, so a failed parse is recorded and
    // an empty graph is returned.
    EXPECT_TRUE(graph.has_value());
    return graph.value_or(StreetGraph{});
  }
};

TEST(PedestriansTest, TheyKeepToTheSidewalksAndCrossOnlyOnGreen) {
  Corner corner;
  const auto& links = corner.people.WalkLinks();
  // Ids run from 1 to 30 and the people are dealt out over the links in turn.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(corner.people.Add(i + 1, i % static_cast<int>(links.size()), 3.0f, corner.random));
  // Indexed by id, hence 31 entries; -1 means not seen yet.
  std::vector<int> lastLink(31, -1);
  int crossingsStarted = 0;
  // 6000 steps of 0.05 s are 300 simulated seconds.
  for (int step = 0; step < 6000; ++step) {
    corner.people.Step(kStep, corner.now, {}, corner.random, corner.events);
    corner.now += kStep;
    for (const Pedestrian& person : corner.people.People()) {
      const WalkLink& link = links[static_cast<std::size_t>(person.link)];
      const engine::Vec2 at = corner.people.PoseOf(person).position;
      const float off = DistanceToSegment(at, corner.graph.corners[static_cast<std::size_t>(link.from)],
                                          corner.graph.corners[static_cast<std::size_t>(link.to)]);
      ASSERT_LE(off, Pedestrians::kSidewalkHalf + 0.01f) << "person " << person.id << " left the way at step " << step;
      const int was = lastLink[static_cast<std::size_t>(person.id)];
      // Only a change onto a crossing counts. Somebody placed on one at the start has no earlier
      // link and is not judged.
      if (link.crossing >= 0 && was >= 0 && person.link != was) {
        const StreetCrossing& over = corner.graph.crossings[static_cast<std::size_t>(link.crossing)];
        // The clock has already moved on, so one step is taken off to get the time that Step
        // worked with.
        EXPECT_EQ(corner.graph.SignalAt(over.junction, over.phase, corner.now - kStep), SignalLight::Green)
            << "person " << person.id << " stepped onto a crossing on red at " << corner.now;
        ++crossingsStarted;
      }
      lastLink[static_cast<std::size_t>(person.id)] = person.link;
    }
  }
  // Without this the signal check could pass simply because nobody crossed.
  EXPECT_GT(crossingsStarted, 30) << "they hardly ever crossed";
}

TEST(PedestriansTest, TheyJumpAsideFromAFastCarAndGetUpAfterAHit) {
  Corner corner;
  // two on the eastern crossing, walking north over the road; a car comes along that road
  const auto& links = corner.people.WalkLinks();
  // Crossing 3 joins corners 2 and 3, the arm at x = 7.5.
  const int crossing = static_cast<int>(std::find_if(links.begin(), links.end(), [](const WalkLink& l) { return l.crossing == 3; }) -
                                        links.begin());
  ASSERT_TRUE(corner.people.Add(1, crossing, 7.0f, corner.random));
  ASSERT_TRUE(corner.people.Add(2, crossing, 7.0f, corner.random));
  const engine::Vec2 first = corner.people.PoseOf(*corner.people.Find(1)).position;
  // The car starts 12 units to the west at speed 14, so it reaches the walkers after about 0.86 s,
  // or 17 steps, well within the 60 steps below.
  RoadUser car{first - engine::Vec2(12.0f, 0.0f), {14.0f, 0.0f}, 2.4f, true};
  for (int step = 0; step < 60; ++step) {
    corner.people.Step(kStep, corner.now, {car}, corner.random, corner.events);
    car.position += car.velocity * kStep;
    corner.now += kStep;
  }
  const auto heard = [&](const std::string& kind) {
    return std::count_if(corner.events.begin(), corner.events.end(), [&](const TrafficEvent& e) { return e.kind == kind; });
  };
  // Either outcome is accepted for the two walkers, as long as they reacted.
  EXPECT_GE(heard("jumped") + heard("knocked-down"), 2);
  // The clock is advanced inside the call; 100 steps give the fallen 5 seconds on an empty road to
  // get up.
  for (int step = 0; step < 100; ++step) corner.people.Step(kStep, corner.now += kStep, {}, corner.random, corner.events);
  // Both counts cover the whole test, so each fall needs a matching recovery.
  EXPECT_EQ(heard("got-up"), heard("knocked-down"));
  for (const Pedestrian& person : corner.people.People()) EXPECT_NE(person.state, WalkerState::Fallen);
}

}  // namespace
