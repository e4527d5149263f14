/*
 * Checks how quests start and end through the hub, and what two contact triggers do: the world's
 * edge and the tank sensor. The fixture lists two quests with hidden contents, the car run at
 * index 0 and the road block at index 1. Quest state lives in static members of Controllers, so a
 * test that starts several quests has to reset it itself. The trigger tests move kinematic bodies
 * by teleport and let physics steps report the contacts.
 */
#include <gtest/gtest.h>

#include "game/missions/MissionsFixture.h"
#include "game/missions/QuestTriggers.h"
#include "game/player/Driver.h"
#include "platform/engine/time/Time.h"

namespace missionstest {
namespace {

class QuestLifecycleTest : public MissionsTest {
 protected:
  QuestLifecycleTest() {
    AddQuest("CarRunQ", Hidden("Car Run"), "FOLLOW THE CHECKPOINTS");
    AddQuest("BlockQ", Hidden("Road Block"), "BLOCK THE ROAD");
  }
};

TEST_F(QuestLifecycleTest, EnableQuestStartsTheQuestAtItsIndexOrReportsOneError) {
  struct Case {
    const char* name;
    int index;
    bool status;
    // Start events expected in the analytics records; empty when the start is refused.
    std::vector<std::string> events;
    bool active;       // IsQuestActive afterwards
    bool shown;        // the quest's content object
    int currentQuest;  // CurrentQuest afterwards (it was 0)
    std::size_t problems;
  };
  const Case cases[] = {
      {"start", 1, true, {"Q_BlockQ_Started"}, true, true, 1, 0},
      {"start hidden", 1, false, {"Q_BlockQ_Started"}, true, false, 1, 0},
      {"past the end", 2, true, {}, false, false, 0, 1},
      {"negative", -1, true, {}, false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Controllers::IsQuestActive = false;
    game::Controllers::CurrentQuest = 0;
    // The other quest's log serves as a marker: a refused start must leave it in place, an
    // accepted one replaces it with BlockQ.
    game::Controllers::CurrentLog = "CarRunQ";
    hub->Quests[1].QuestObject->SetActive(false);
    manager->InstructionsText->text.clear();
    records.clear();
    errors.clear();
    hub->EnableQuest(c.index, c.status);
    EXPECT_EQ(QuestEvents(), c.events);
    EXPECT_EQ(game::Controllers::IsQuestActive, c.active);
    EXPECT_EQ(hub->Quests[1].QuestObject->IsActiveSelf(), c.shown);
    EXPECT_EQ(game::Controllers::CurrentQuest, c.currentQuest);
    EXPECT_EQ(game::Controllers::CurrentLog, c.events.empty() ? "CarRunQ" : "BlockQ");
    // A hidden start still counts as active and sends its event, but gives no instruction, so the
    // text stays as cleared above.
    EXPECT_EQ(Instruction(), c.shown ? "BLOCK THE ROAD" : "");
    EXPECT_EQ(Problems().size(), c.problems);
  }
}

TEST_F(QuestLifecycleTest, EnablingAQuestActiveHandlerEndsTheRunningQuestSilently) {
  hub->EnableQuest(0, true);
  // Drops the start event of quest 0, so any event found below would come from ending it.
  records.clear();
  // Created switched off, so that the handler first becomes active with the SetActive call, as
  // when a level is opened.
  SceneObject& level = Hidden("Level 2");
  level.Add<game::QuestActiveHandler>();
  level.SetActive(true);
  EXPECT_FALSE(game::Controllers::IsQuestActive);
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{});
}

TEST_F(QuestLifecycleTest, TheWorldEdgeShowsTheDeathPanelForEveryTaggedCollider) {
  SceneObject& edge = SceneObject::Create("North Edge");
  Trigger(edge, {40.0f, 10.0f, 2.0f});
  edge.Add<game::EnvEndCollider>();
  struct Case {
    const char* tag;
    bool shows;
  };
  const Case cases[] = {{"PoliceMan", true}, {"PoliceCar", true}, {"PoliceHelicopter", true}, {"Tank", true},
                        {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    manager->DeathPanel->SetActive(false);
    // The edge covers z from -1 to 1 and the body, 4 m long, covers -22 to -18, so it starts well
    // outside and the teleport makes a real entry.
    SceneObject& body = Vehicle(c.tag, {0.0f, 0.0f, -20.0f});
    Frames(1, 0.02);
    Teleport(body, Vec3(0.0f));
    EXPECT_EQ(manager->DeathPanel->IsActiveSelf(), c.shows);
    if (c.shows) {  // each entry shows it again
      manager->DeathPanel->SetActive(false);
      Teleport(body, {0.0f, 0.0f, -20.0f});
      Teleport(body, Vec3(0.0f));
      EXPECT_TRUE(manager->DeathPanel->IsActiveSelf());
    }
    engine::Destroy(&body);
    // Lets the destroyed body go before the next case puts its own in the same place.
    Frames(1, 0.02);
  }
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "no pause";
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{});
}

TEST_F(QuestLifecycleTest, TheTankContactTriggerRemembersTheTankOfAHull) {
  SceneObject& officer = SceneObject::Create("PoliceMan");
  auto& driver = officer.Add<game::Driver>();
  SceneObject& sensor = SceneObject::Create("Tank Sensor");
  Trigger(sensor, {6.0f, 4.0f, 6.0f});
  sensor.Add<game::PlayerNewCollider>();
  Frames(1, 0.02);

  SceneObject& tank = SceneObject::Create("Patrol Tank");
  tank.GetTransform().SetPosition({0.0f, 0.0f, -20.0f});
  tank.Add<engine::PhysicsBody>().kinematic = true;
  // The tag and the collider sit on this child while the physics body is on the root. The sensor
  // meets the hull, yet the driver must be given the root.
  SceneObject& hull = Child(tank, "Body");
  hull.SetTag("Tank");
  hull.Add<engine::BoxCollider>().SetSize({3.0f, 2.0f, 5.0f});
  SceneObject& car = Vehicle("PoliceCar", {20.0f, 0.0f, 0.0f});
  Frames(1, 0.02);
  Teleport(car, Vec3(0.0f));
  EXPECT_EQ(driver.currentTank.Get(), nullptr) << "only a tank's hull counts";
  // Takes the car out again so that the tank is alone in the sensor.
  Teleport(car, {20.0f, 0.0f, 0.0f});
  Teleport(tank, Vec3(0.0f));
  EXPECT_EQ(driver.currentTank.Get(), &tank);
  Teleport(tank, {0.0f, 0.0f, -20.0f});
  EXPECT_EQ(driver.currentTank.Get(), &tank) << "kept after the tank leaves";
}

}  // namespace
}  // namespace missionstest
