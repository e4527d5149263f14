/*
 * Drives simulated cars along one lane and checks where they stop, give way and move off again,
 * then checks that malformed street graphs are refused. Each situation gets a fresh Road whose
 * start time picks the signal's colour, and its play function places cars and road users before
 * calling Run. The clock, the random sequence and the heard events stay in Road between calls to
 * Run, so a second Run continues the same scene. The graph test needs no Road and calls the parser
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/traffic/TrafficCars.h"
#include "platform/engine/content/ContentReport.h"

using namespace game;

namespace {

// One straight lane north, 200 m, into a junction whose stop line is 150 m along. Phase 0 is
// green for the first 10 s of each 24, amber for 2, then red for 12.
const char* kStraightRoad = R"({
  "signals": {"green": 10, "amber": 2},
  "junctions": [{"position": [0, 210], "size": [12, 12]}],
  "lanes": [{"points": [[0, 0], [0, 200]], "speed": 11, "junction": 0, "phase": 0, "stopLine": 150}],
  "turns": [], "corners": [], "crossings": [], "sidewalks": []
})";

// The first moment of red: 10 s green plus 2 s amber. A run of 11 s from here ends at 23 s, one
// second before the next green at 24 s.
constexpr double kRedAt = 12.0;
constexpr float kStep = 0.02f;

struct Road {
  // Members are initialised in the order they are declared, so graph has to stand before cars,
  // which is built from it.
  StreetGraph graph;
  TrafficCars cars;
  engine::Random::Sequence random{7};
  std::vector<TrafficEvent> events;
  std::vector<RoadUser> users;
  double now = 0.0;

  explicit Road(double start) : graph(Read()), cars(graph), now(start) {}
  static StreetGraph Read() {
    engine::ContentReport report;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The empty graph
    // below keeps a failed parse from dereferencing an empty optional.
    auto graph = StreetGraph::Parse(kStraightRoad, "road.json", report);
    EXPECT_TRUE(graph.has_value());
    return graph.value_or(StreetGraph{});
  }
  // The callback comes before the cars' step, so a road user moved in it is seen at its new place
  // in that same step. Here t restarts with each call while now carries on.
  void Run(float seconds, const std::function<void()>& eachStep = {}) {
    for (float t = 0.0f; t < seconds; t += kStep) {
      if (eachStep) eachStep();
      cars.Step(kStep, now, users, random, events);
      now += kStep;
    }
  }
  // The id must belong to a car that was added and is still there, as the result of Find is
  // dereferenced unchecked.
  const TrafficCar& Car(int id) const { return *cars.Find(id); }
  bool Heard(int car, const std::string& kind) const {
    return std::any_of(events.begin(), events.end(), [&](const TrafficEvent& e) { return e.car == car && e.kind == kind; });
  }
};

struct Situation {
  const char* name;
  double start;
  std::function<void(Road&)> play;
};

const Situation kSituations[] = {
    {"stops behind a stopped car with its safe gap", kRedAt,
     [](Road& road) {
       // Car 1 leads and is held by the red at the 150 m stop line; car 2 starts 40 m behind it
       // and has to stop for the car, not for the line.
       ASSERT_TRUE(road.cars.Add(1, 0, 100.0f, 0, 0, road.random));
       ASSERT_TRUE(road.cars.Add(2, 0, 60.0f, 0, 0, road.random));
       road.Run(11.0f);
       // Each s is the middle of a car, so the difference less one whole length is the free road
       // from bumper to bumper.
       const float gap = road.Car(1).s - road.Car(2).s - TrafficCars::kLength;
       EXPECT_LT(road.Car(2).speed, 0.2f);
       EXPECT_GT(gap, road.cars.style.standstillGap * 0.7f);
       EXPECT_LT(gap, road.cars.style.standstillGap * 2.0f);
     }},
    {"stops at a red signal and goes on green", kRedAt,
     [](Road& road) {
       ASSERT_TRUE(road.cars.Add(1, 0, 100.0f, 0, 0, road.random));
       road.Run(11.0f);
       // Half a length ahead of the middle is the nose, which must end within the last 4 m before
       // the stop line.
       const float front = road.Car(1).s + TrafficCars::kLength / 2;
       EXPECT_LT(road.Car(1).speed, 0.2f);
       EXPECT_LE(front, 150.0f);
       EXPECT_GT(front, 146.0f);
       road.Run(4.0f);  // green from 24 s
       EXPECT_GT(road.Car(1).s + TrafficCars::kLength / 2, 150.0f);
     }},
    {"brakes for the officer standing in its lane", 0.0,
     [](Road& road) {
       // He stands 0.3 m off the lane's centre line, 80 m along, with a radius of 0.4 m and no
       // siren.
       road.users.push_back({{0.3f, 80.0f}, {0.0f, 0.0f}, 0.4f, false});
       ASSERT_TRUE(road.cars.Add(1, 0, 20.0f, 0, 0, road.random));
       // Nine seconds from 0 end within the 10 s of green, and the 150 m line is far beyond him,
       // so the signal cannot be what stops the car.
       road.Run(9.0f);
       EXPECT_LT(road.Car(1).speed, 0.2f);
       EXPECT_LT(road.Car(1).s + TrafficCars::kLength / 2, 80.0f - 0.4f);
       EXPECT_TRUE(road.Heard(1, "stopped-for-player"));
       road.users.clear();  // he steps off the road
       road.Run(3.0f);
       EXPECT_GT(road.Car(1).speed, 2.0f);
     }},
    {"pulls over for the siren and drives on once it has passed", 0.0,
     [](Road& road) {
       ASSERT_TRUE(road.cars.Add(1, 0, 40.0f, 0, 0, road.random));
       road.users.push_back({{0.0f, 15.0f}, {0.0f, 14.0f}, 2.0f, true});
       road.Run(6.0f, [&] {
         RoadUser& police = road.users.front();
         // it slows behind the car until the car is aside, then goes by
         const bool clear = road.Car(1).aside > 1.5f || police.position.y > road.Car(1).s;
         // Until the way is clear the minimum lets the police car slow down but not speed up
         // again. Comparing its y with the car's s works because the lane runs straight along y
         // from the origin.
         police.velocity.y = clear ? 14.0f : std::min(police.velocity.y, road.Car(1).speed);
         police.position.y += police.velocity.y * kStep;
       });
       EXPECT_TRUE(road.Heard(1, "yielded"));
       EXPECT_GT(road.users.front().position.y, road.Car(1).s + 10.0f) << "the police car got by";
       road.Run(6.0f, [&] { road.users.front().position.y += 14.0f * kStep; });
       EXPECT_TRUE(road.Heard(1, "resumed"));
       EXPECT_EQ(road.Car(1).state, CarState::Driving);
       EXPECT_LT(road.Car(1).aside, 0.1f);
       EXPECT_GT(road.Car(1).speed, 2.0f);
     }},
};

TEST(TrafficCarsTest, EachSituation) {
  for (const Situation& situation : kSituations) {
    // A failed ASSERT inside play returns from that lambda alone, so the remaining situations
    // still run under their own names.
    SCOPED_TRACE(situation.name);
    Road road(situation.start);
    situation.play(road);
  }
}

TEST(TrafficCarsTest, ABadGraphIsReportedWithWhereAndNothingIsRead) {
  // The faults in turn: a lane with one point, a junction index into an empty list, a turn from a
  // lane that does not exist, a sidewalk to corner 4 when there is just corner 0, and a missing
  // list.
  const struct {
    const char* text;
    const char* pointer;
  } cases[] = {
      {R"({"junctions": [], "lanes": [{"points": [[0, 0]], "speed": 11}], "turns": [], "corners": [], "crossings": [], "sidewalks": []})",
       "/lanes/0/points"},
      {R"({"junctions": [], "lanes": [{"points": [[0, 0], [0, 9]], "speed": 11, "junction": 3}], "turns": [], "corners": [], "crossings": [], "sidewalks": []})",
       "/lanes/0/junction"},
      {R"({"junctions": [], "lanes": [], "turns": [{"from": 0, "to": 0, "points": [[0, 0], [1, 1]]}], "corners": [], "crossings": [], "sidewalks": []})",
       "/turns/0/from"},
      {R"({"junctions": [], "lanes": [], "turns": [], "corners": [[0, 0]], "crossings": [], "sidewalks": [[0, 4]]})",
       "/sidewalks/0"},
      {R"({"lanes": []})", "/junctions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::ContentReport report;
    EXPECT_FALSE(StreetGraph::Parse(c.text, "streets.json", report).has_value());
    ASSERT_FALSE(report.Ok());
    EXPECT_EQ(report.Problems().front().pointer, c.pointer);
    EXPECT_EQ(report.Problems().front().file, "streets.json");
  }
}

}  // namespace
