/*
 * Tests a quest zone that completes once a vehicle inside it has held a target speed for a
 * randomly drawn number of seconds. The fixture registers the hidden zone as a quest and places
 * vehicles that glide at constant speed, so each check reduces to counting physics steps of 0.02
 * s. Enabling the quest shows the zone, which draws the time and appends it to the instruction;
 * the tests read that time back from the text. Progress is seen through the time bar's fill and
 * completion through the panel, so a test calls Start before it reads either.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/missions/MissionsFixture.h"
#include "game/missions/SpeedQuestObject.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/car/CarController.h"

namespace missionstest {
namespace {

class SpeedQuestTest : public MissionsTest {
 protected:
  // A quest is registered ahead of the speed quest so that completing the latter can be seen to
  // leave another list entry alone. The number kept in `quest` is what EnableQuest takes and what
  // CurrentQuest is compared with.
  SpeedQuestTest() {
    AddQuest("CarRunQ", Hidden("Car Run"));
    SceneObject& zoneObject = Hidden("Speed Zone");
    Trigger(zoneObject, {20.0f, 4.0f, 400.0f});
    zone = &zoneObject.Add<game::SpeedQuestObject>();
    quest = AddQuest("SpeedQ", zoneObject, "KEEP ABOVE 50 KM/H");
  }

  /// A vehicle body gliding along +Z at `metresPerSecond`, without gravity or drag, so its
  /// speed reading stays the same from step to step.
  SceneObject& Glider(const std::string& tag, float metresPerSecond) {
    SceneObject& vehicle = SceneObject::Create(tag);
    vehicle.SetTag(tag);
    // Starting at z = -190 leaves a long run ahead: at 15 m/s the 600 steps of the longest fixed
    // run cover 180 m and end near z = -10, still within the zone's length of 400.
    vehicle.GetTransform().SetPosition({0.0f, 0.0f, -190.0f});
    auto& body = vehicle.Add<engine::PhysicsBody>();
    body.usesGravity = false;
    body.SetVelocity({0.0f, 0.0f, metresPerSecond});
    vehicle.Add<engine::BoxCollider>().SetSize({2.0f, 1.5f, 4.0f});
    vehicle.Add<engine::WheelVehicle>();
    return vehicle;
  }
  // The default 15 m/s is 54 km/h, just above the 50 km/h used as the target. The engine flag has
  // to be set as well, because a car with its engine off is ignored by the zone.
  packages::CarController& Car(float metresPerSecond = 15.0f) {
    auto& car = Glider("PoliceCar", metresPerSecond).Add<packages::CarController>();
    car.engineRunning = true;
    return car;
  }
  /// The hold time named in the instruction (" FOR 7 SECONDS").
  int NamedHoldTime() const {
    const std::string text = Instruction();
    // Searching from the end picks the newest time when the instruction carries more than one.
    // Skipping the five characters of " FOR " leaves "7 SECONDS", from which stoi reads 7 and
    // stops at the space.
    const std::size_t at = text.rfind(" FOR ");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + 5));
  }
  float Fill() const { return hub->TimeFill->GetFillAmount(); }
  void Start() { hub->EnableQuest(quest, true); }
  bool Completed() const { return CompletePanelShown(); }
  /// Physics steps of 0.02 s until the quest completes (at most `limit`).
  int StepsUntilCompleted(int limit = 1000) {
    int steps = 0;
    // A quest that does not complete yields `limit`, so the caller's comparison fails instead of
    // the loop running on.
    while (!Completed() && steps < limit) {
      Frames(1, 0.02);
      ++steps;
    }
    return steps;
  }

  game::SpeedQuestObject* zone = nullptr;
  int quest = 0;
};

TEST_F(SpeedQuestTest, TheHoldTimeIsAWholeNumberFromThreeUpToTheBound) {
  struct Case {
    int maxCheckTime;
    std::set<int> drawn;
  };
  // The bound itself is excluded: 5 allows 3 and 4, and 4 leaves 3 as the sole choice.
  const Case cases[] = {{10, {3, 4, 5, 6, 7, 8, 9}}, {5, {3, 4}}, {4, {3}}};
  // The fixed seed makes the draws repeatable, and 300 of them per case are ample to meet each of
  // at most seven values.
  engine::Random::Seed(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCheckTime);
    zone->MaxCheckTime = c.maxCheckTime;
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
      Start();
      drawn.insert(NamedHoldTime());
      // The zone must be off before the next Start, since the time is drawn when it becomes
      // active.
      zone->GetSceneObject().SetActive(false);
    }
    EXPECT_EQ(drawn, c.drawn);
  }
  // The last case can draw nothing but 3, so the whole text is known here. It holds one time after
  // hundreds of starts, which shows that EnableQuest sets the instruction afresh.
  EXPECT_EQ(Instruction(), "KEEP ABOVE 50 KM/H FOR 3 SECONDS") << "the time ends the quest's own instruction";
  EXPECT_TRUE(hub->TimeBar->IsActiveSelf());
  EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(SpeedQuestTest, EnablingTheZoneAgainNamesTheTimeAgain) {
  Start();
  const std::string first = Instruction();
  zone->GetSceneObject().SetActive(false);
  zone->GetSceneObject().SetActive(true);
  // Switching the object on directly bypasses EnableQuest, so the new time is added after the old
  // text. The length check fits any one-digit time, as the suffix is then 14 characters long.
  EXPECT_EQ(Instruction().rfind(first, 0), 0u);
  EXPECT_EQ(Instruction().size(), first.size() + std::string(" FOR 3 SECONDS").size());
}

TEST_F(SpeedQuestTest, ACarAtExactlyTheTargetSpeedCompletesTheQuestThatRan) {
  packages::CarController& car = Car();
  Frames(2, 0.02);
  // Using the car's own reading as the target makes the two exactly equal, which pins the
  // comparison as "at least" rather than "above". The steps before it let the controller take a
  // reading first.
  zone->TargetSpeed = car.GetSpeed();
  ASSERT_GT(zone->TargetSpeed, 50.0f);
  Start();
  const int total = NamedHoldTime();
  Frames(50, 0.02);
  // Fifty steps are one second, so a hold time of 5 should leave the bar at 1 - 1/5 = 0.8.
  EXPECT_NEAR(Fill(), 1.0f - 1.0f / static_cast<float>(total), 0.03f);
  const int steps = 50 + StepsUntilCompleted();
  EXPECT_NEAR(steps, total * 50, 2);

  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_SpeedQ_Started", "Q_SpeedQ_Completed"}));
  EXPECT_EQ(game::Controllers::CurrentQuest, quest) << "no other quest is made current";
  EXPECT_FALSE(game::Controllers::IsQuestActive);
  EXPECT_FALSE(hub->TimeBar->IsActiveSelf());
  EXPECT_FALSE(zone->GetSceneObject().IsActiveSelf());
  EXPECT_FALSE(hub->Quests[0].QuestObject->IsActiveSelf());
  EXPECT_EQ(car.Get<engine::PhysicsBody>()->GetVelocity(), Vec3(0.0f)) << "the car is stopped";
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SpeedQuestTest, OneSlowStepStartsTheHoldOver) {
  packages::CarController& car = Car();
  zone->TargetSpeed = 50.0f;
  Start();
  const int total = NamedHoldTime();
  // Two seconds is less than the shortest hold time of 3, so the quest is still open when the car
  // slows down.
  Frames(100, 0.02);
  EXPECT_LT(Fill(), 1.0f);
  auto* body = car.Get<engine::PhysicsBody>();
  body->SetVelocity({0.0f, 0.0f, 10.0f});  // 36 km/h
  Frames(1, 0.02);
  EXPECT_EQ(Fill(), 1.0f);
  body->SetVelocity({0.0f, 0.0f, 15.0f});
  EXPECT_NEAR(StepsUntilCompleted(), total * 50, 2) << "the whole time from the slow step";
}

TEST_F(SpeedQuestTest, ACarWithItsEngineOffNeitherHoldsNorResets) {
  packages::CarController& car = Car();
  zone->TargetSpeed = 50.0f;
  Start();
  Frames(60, 0.02);
  const float reached = Fill();
  car.engineRunning = false;
  Frames(60, 0.02);
  EXPECT_EQ(Fill(), reached);
  // At 18 km/h a running car would refill the bar; with the engine off the slow reading is ignored
  // too.
  car.Get<engine::PhysicsBody>()->SetVelocity({0.0f, 0.0f, 5.0f});
  Frames(5, 0.02);
  EXPECT_EQ(Fill(), reached);
}

TEST_F(SpeedQuestTest, ABikeIsSwitchedOffAndOnAsItCompletes) {
  SceneObject& bike = Glider("PoliceBike", 15.0f);
  auto& controller = bike.Add<packages::BikeController>();
  auto& recorder = bike.Add<SwitchRecorder>();
  zone->TargetSpeed = 50.0f;
  Start();
  const int total = NamedHoldTime();
  EXPECT_NEAR(StepsUntilCompleted(), total * 50, 2);
  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_SpeedQ_Started", "Q_SpeedQ_Completed"}));
  EXPECT_EQ(recorder.disables, 1);
  // One enable comes from adding the recorder to an active bike and the other from the bike being
  // switched back on.
  EXPECT_EQ(recorder.enables, 2);
  EXPECT_TRUE(bike.IsActiveSelf());
  EXPECT_TRUE(controller.IsEnabled());
  EXPECT_EQ(bike.Get<engine::PhysicsBody>()->GetVelocity(), Vec3(0.0f)) << "back at rest";
}

TEST_F(SpeedQuestTest, ADisabledBikeOrAnotherVehicleDoesNotCount) {
  SceneObject& bike = Glider("PoliceBike", 15.0f);
  bike.Add<packages::BikeController>().SetEnabled(false);
  SceneObject& tank = Glider("Tank", 15.0f);
  // Four metres to the side keeps the 2 m wide bodies apart, so neither vehicle is slowed by a
  // collision.
  tank.GetTransform().SetPosition({4.0f, 0.0f, -190.0f});
  // Both vehicles move at 54 km/h, far above this target, so speed can't be the reason that
  // nothing counts.
  zone->TargetSpeed = 10.0f;
  Start();
  Frames(600, 0.02);
  EXPECT_FALSE(Completed());
  EXPECT_EQ(Fill(), 1.0f);
}

}  // namespace
}  // namespace missionstest
