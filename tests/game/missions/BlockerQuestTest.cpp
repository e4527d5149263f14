/*
 * Tests the quest in which a vehicle must stand in each of several zones until its countdown ends,
 * after which it is parked and a hurdle appears. The fixture builds one hidden set of points,
 * registers it as a quest and adds points on request; a test then starts the quest, moves vehicles
 * in and steps physics at 0.02 s. Results are read from the progress line, the quest events and
 * the state of the points. Vehicles are first placed outside a zone, because the countdown begins
 * with entering it.
 */
#include <gtest/gtest.h>

#include "game/missions/BlockerQuest.h"
#include "game/missions/MissionsFixture.h"

namespace missionstest {
namespace {

class BlockerQuestTest : public MissionsTest {
 protected:
  BlockerQuestTest() {
    SceneObject& root = Hidden("Road Block");
    set = &root.Add<game::BlockerQuest>();
    quest = AddQuest("BlockQ", root);
  }

  /// A point at `position` whose parking spot is 1 m further on, turned a quarter.
  game::BlockerObject& AddPoint(const Vec3& position, float checkTime = 3.0f) {
    // Numbered from 1, while the tests index BlockerObjects from 0 in the order of these calls.
    const std::string name = "Point " + std::to_string(set->BlockerObjects.size() + 1);
    SceneObject& object = Child(set->GetSceneObject(), name);
    object.GetTransform().SetPosition(position);
    Trigger(object, {5.0f, 3.0f, 7.0f});
    auto& point = object.Add<game::BlockerObject>();
    point.CheckTime = checkTime;
    point.Root = set;
    point.HurdleObject = &Hidden(name + " Hurdle");
    SceneObject& spot = SceneObject::Create(name + " Spot");
    // The spot differs from the place the vehicle drives to in both position and heading, so a
    // parked vehicle can be told from one that merely arrived. It is not a child of the point,
    // which is switched off once blocked.
    spot.GetTransform().SetPose(position + Vec3(0.0f, 0.0f, 1.0f), engine::FromEuler({0.0f, 90.0f, 0.0f}));
    point.ParkedTransform = &spot;
    set->BlockerObjects.push_back(&point);
    return point;
  }
  /// Physics steps of 0.02 s until `point` is blocked (at most `limit`), recording each new
  /// progress line; gives the number of steps.
  int StepsUntilBlocked(const game::BlockerObject& point, std::vector<std::string>* lines = nullptr, int limit = 400) {
    // The text is sampled after every step, including the one that blocks the point. A result
    // equal to the limit means it was probably never blocked; 400 steps are 8 s, well over the
    // usual 3 s.
    int steps = 0;
    while (!point.IsBlocked && steps < limit) {
      Frames(1, 0.02);
      ++steps;
      if (lines && (lines->empty() || lines->back() != Stats())) lines->push_back(Stats());
    }
    return steps;
  }
  // Also raises the Started event, so it comes first in the list from QuestEvents().
  void Start() { hub->EnableQuest(quest, true); }

  game::BlockerQuest* set = nullptr;
  int quest = 0;
};

TEST_F(BlockerQuestTest, TheCountdownShowsWholeSecondsAndParksTheVehicle) {
  game::BlockerObject& point = AddPoint({0.0f, 0.0f, 30.0f});
  Start();
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, 0.0f});
  // One step with the car outside, so that the move below counts as entering.
  Frames(1, 0.02);
  car.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  std::vector<std::string> lines;
  const int steps = StepsUntilBlocked(point, &lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"WAIT FOR 3", "WAIT FOR 2", "WAIT FOR 1", "WAIT FOR 0"}));
  // entering, then 3 s of 0.02 s stays, give or take the rounding of the sum
  EXPECT_GE(steps, 151);
  EXPECT_LE(steps, 152);
  EXPECT_FALSE(point.GetSceneObject().IsActiveSelf()) << "the zone stops reacting";
  EXPECT_TRUE(point.HurdleObject->IsActiveSelf());
  const engine::Transform& spot = point.ParkedTransform->GetTransform();
  // The position must match the spot exactly, while the rotation is compared by angle with a small
  // tolerance.
  EXPECT_EQ(car.GetTransform().GetPosition(), spot.GetPosition());
  EXPECT_LT(engine::Angle(car.GetTransform().GetRotation(), spot.GetRotation()), 0.01f);
  // the only point: the quest is done
  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_BlockQ_Started", "Q_BlockQ_Completed"}));
  EXPECT_FALSE(game::Controllers::IsQuestActive);
  EXPECT_FALSE(hub->QuestPending);
  EXPECT_TRUE(CompletePanelShown());
  EXPECT_FALSE(StatsShown());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(BlockerQuestTest, EnteringShowsTheWholeCheckTime) {
  struct Case {
    float checkTime;
    const char* line;
  };
  // Fractions show as they are on entering, 2.5 and not 2 or 3; whole seconds appear only once the
  // countdown runs.
  const Case cases[] = {{3.0f, "WAIT FOR 3"}, {2.5f, "WAIT FOR 2.5"}, {0.75f, "WAIT FOR 0.75"}, {10.0f, "WAIT FOR 10"}};
  float x = 0.0f;
  for (const Case& c : cases) AddPoint({x += 20.0f, 0.0f, 30.0f}, c.checkTime);
  Start();
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, 0.0f});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    // Moved directly and followed by exactly one step, so the line is read on entering, before a
    // counted-down value replaces it.
    car.GetTransform().SetPosition(set->BlockerObjects[i]->GetTransform().GetPosition());
    Frames(1, 0.02);
    EXPECT_EQ(Stats(), cases[i].line);
    EXPECT_TRUE(StatsShown());
    Teleport(car, {0.0f, 0.0f, 0.0f});
  }
}

TEST_F(BlockerQuestTest, LeavingHidesTheLineAndComingBackStartsOver) {
  game::BlockerObject& point = AddPoint({0.0f, 0.0f, 30.0f});
  // A second, open point keeps the quest running when the first one is blocked.
  AddPoint({40.0f, 0.0f, 30.0f});
  Start();
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, 0.0f});
  Teleport(car, {0.0f, 0.0f, 30.0f});
  // 90 steps of 0.02 s are 1.8 s, which leaves about 1.2 s of the 3 s and so shows 1.
  Frames(90, 0.02);  // about 1.8 s in
  EXPECT_EQ(Stats(), "WAIT FOR 1");
  Teleport(car, {0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(StatsShown());
  car.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  Frames(1, 0.02);
  EXPECT_EQ(Stats(), "WAIT FOR 3");
  // One step fewer than the 151 of a full run, because the entering step was already made above.
  // Any time kept from the first visit would make this shorter.
  EXPECT_GE(StepsUntilBlocked(point), 150) << "the full time again";
}

TEST_F(BlockerQuestTest, EveryTaggedColliderCountsDown) {
  game::BlockerObject& point = AddPoint({0.0f, 0.0f, 30.0f});
  Start();
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, 0.0f});
  SceneObject& bumper = Child(car, "Bumper", {0.0f, 0.0f, 1.5f});
  // The tag sits on the child as well, so the car brings two colliders that each count. Every step
  // then takes off 0.04 s instead of 0.02 s, and 3 s are gone after 75 steps plus entering and
  // rounding.
  bumper.SetTag("PoliceCar");
  bumper.Add<engine::BoxCollider>().SetSize({2.0f, 0.5f, 0.5f});
  Frames(1, 0.02);
  car.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  const int steps = StepsUntilBlocked(point);
  EXPECT_GE(steps, 75);
  EXPECT_LE(steps, 77) << "two colliders, twice as fast";
}

TEST_F(BlockerQuestTest, TheFirstOfTwoPointsAsksForTheOtherAndTheSecondCompletes) {
  game::BlockerObject& first = AddPoint({0.0f, 0.0f, 30.0f});
  game::BlockerObject& second = AddPoint({40.0f, 0.0f, 30.0f});
  Start();
  SceneObject& bike = Vehicle("PoliceBike", {0.0f, 0.0f, 0.0f});
  Teleport(bike, {0.0f, 0.0f, 30.0f});
  StepsUntilBlocked(first);
  EXPECT_EQ(Instruction(), "NOW BLOCK THE OTHER POINT!");
  EXPECT_EQ(Stats(), "NOW BLOCK THE OTHER POINT!");
  EXPECT_TRUE(game::Controllers::IsQuestActive);
  EXPECT_FALSE(CompletePanelShown());
  // Only the checkpoint sound so far; nothing that belongs to a finished quest may have played.
  EXPECT_EQ(Played(), std::vector<std::string>{"audio/checkpoint.wav"});
  Teleport(bike, {40.0f, 0.0f, 30.0f});
  StepsUntilBlocked(second);
  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_BlockQ_Started", "Q_BlockQ_Completed"}));
  EXPECT_TRUE(CompletePanelShown());
  EXPECT_TRUE(first.HurdleObject->IsActiveSelf());
  EXPECT_TRUE(second.HurdleObject->IsActiveSelf());
}

TEST_F(BlockerQuestTest, ATankIsParkedByItsHullAndAHelicopterBlocksToo) {
  AddPoint({0.0f, 0.0f, 30.0f});
  AddPoint({40.0f, 0.0f, 30.0f});
  AddPoint({80.0f, 0.0f, 30.0f});
  Start();
  SceneObject& tank = SceneObject::Create("Tank");
  // The body is on the untagged parent and the tagged collider on its child, so the zone is
  // entered by the hull but the whole tank has to be moved.
  tank.Add<engine::PhysicsBody>().kinematic = true;
  SceneObject& hull = Child(tank, "Body");
  hull.SetTag("Tank");
  hull.Add<engine::BoxCollider>().SetSize({3.0f, 2.0f, 5.0f});
  SceneObject& helicopter = Vehicle("PoliceHelicopter", {40.0f, 0.0f, 0.0f});
  SceneObject& officer = Vehicle("PoliceMan", {80.0f, 0.0f, 0.0f});
  Frames(1, 0.02);
  tank.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
  helicopter.GetTransform().SetPosition({40.0f, 0.0f, 30.0f});
  officer.GetTransform().SetPosition({80.0f, 0.0f, 30.0f});
  // 4 s, enough for every 3 s countdown, so the officer's point stays open because of the tag and
  // not for lack of time.
  Frames(200, 0.02);
  EXPECT_TRUE(set->BlockerObjects[0]->IsBlocked);
  EXPECT_EQ(tank.GetTransform().GetPosition(), Vec3(0.0f, 0.0f, 31.0f)) << "the tank, not its hull, is moved";
  // An unchanged local position proves that the hull moved only along with its parent.
  EXPECT_EQ(hull.GetTransform().GetLocalPosition(), Vec3(0.0f));
  EXPECT_TRUE(set->BlockerObjects[1]->IsBlocked);
  EXPECT_EQ(helicopter.GetTransform().GetPosition(), Vec3(40.0f, 0.0f, 31.0f));
  EXPECT_FALSE(set->BlockerObjects[2]->IsBlocked) << "the officer on foot blocks nothing";
  EXPECT_FALSE(set->IsBlockedCompletely());
}

TEST_F(BlockerQuestTest, EnablingTheSetOpensEveryPointAgain) {
  game::BlockerObject& point = AddPoint({0.0f, 0.0f, 30.0f});
  AddPoint({40.0f, 0.0f, 30.0f});
  Start();
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, 0.0f});
  Teleport(car, {0.0f, 0.0f, 30.0f});
  StepsUntilBlocked(point);
  // Switching the set off and on is what resets it: the blocked flag, the zone and the hurdle all
  // return to their first state.
  set->GetSceneObject().SetActive(false);
  set->GetSceneObject().SetActive(true);
  EXPECT_FALSE(point.IsBlocked);
  EXPECT_TRUE(point.GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(point.HurdleObject->IsActiveSelf());
  EXPECT_FALSE(set->IsBlockedCompletely());
  // With no points there is none left open, so the check holds; code that asks it must expect true
  // for a set that was never filled.
  set->BlockerObjects.clear();
  EXPECT_TRUE(set->IsBlockedCompletely()) << "an empty set counts as blocked";
}

}  // namespace
}  // namespace missionstest
