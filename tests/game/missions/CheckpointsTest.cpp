/*
 * Tests checkpoint runs: a chain of trigger zones of which only the next one is active, ending its
 * quest when the last is reached. The fixture builds a run as hidden quest content, and the tests
 * enable the quest, move a vehicle from point to point and check the progress line, quest events,
 * sounds, panels and guide arrow. The helpers work on the run built last, so a test with several
 * runs has to finish with one before building the next. The last test covers a separate, simpler
 * checkpoint that only logs and calls back.
 */
#include <gtest/gtest.h>

#include "game/missions/Checkpoints.h"
#include "game/missions/MissionsFixture.h"

namespace missionstest {
namespace {

class CheckpointsTest : public MissionsTest {
 protected:
  /// A run of `count` points 30 m apart along +X at depth `z`, not started.
  SceneObject& MakeRunObject(int count, float z = 0.0f) {
    SceneObject& root = Hidden("Run");
    // Replaces the run that PointAt() and ActivePoints() read; an earlier run is no longer
    // reachable through them.
    run = &root.Add<game::Checkpoints>();
    for (int i = 0; i < count; ++i) {
      // The first point is at x = 30, the second at 60 and so on, which leaves the origin free for
      // vehicles to start from.
      SceneObject& point = Child(root, "Point " + std::to_string(i + 1), {30.0f * static_cast<float>(i + 1), 0.0f, z});
      Trigger(point, {4.0f, 4.0f, 4.0f});
      point.Add<game::CheckPoint>().Parent = run;
      run->Points.push_back(&point);
    }
    return root;
  }
  /// The same run as the content of a new list quest; gives the quest's index.
  int MakeRun(int count, const std::string& log = "CarRunQ", float z = 0.0f) {
    return AddQuest(log, MakeRunObject(count, z));
  }
  Vec3 PointAt(int index) const { return run->Points[index]->GetTransform().GetPosition(); }
  /// Which points are active, as a string of 0 and 1 ("10000").
  std::string ActivePoints() const {
    std::string flags;
    // Reads each point's own flag, so the answer does not depend on whether the hidden root is
    // active.
    for (const auto& point : run->Points) flags += point->IsActiveSelf() ? '1' : '0';
    return flags;
  }
  game::Arrow& MakeArrow() {
    // Made only by tests that need it; a run has to work without an arrow too.
    arrow = &SceneObject::Create("Guide Arrow").Add<game::Arrow>();
    return *arrow;
  }

  game::Checkpoints* run = nullptr;
  game::Arrow* arrow = nullptr;
};

TEST_F(CheckpointsTest, OnlyTheNextPointShowsAndTheProgressLineCountsReachedPoints) {
  struct Case {
    int points;
    // The opening line has no colon but the later ones do; the strings are compared exactly, so
    // both forms matter.
    std::vector<std::string> lines;  // at the start, then after each point but the last
  };
  const Case cases[] = {
      {1, {"COLLECTED 0/1"}},
      {2, {"COLLECTED 0/2", "COLLECTED : 1/2"}},
      {5, {"COLLECTED 0/5", "COLLECTED : 1/5", "COLLECTED : 2/5", "COLLECTED : 3/5", "COLLECTED : 4/5"}},
  };
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, -50.0f});
  MakeArrow();
  float z = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // Each run gets its own depth, 40, 80 and 120, so the car cannot touch the points of an
    // earlier one.
    const int quest = MakeRun(c.points, "CarRunQ" + std::to_string(c.points), z += 40.0f);
    hub->EnableQuest(quest, true);
    // the quest's own brief stays: it says where to go and with what
    EXPECT_EQ(Instruction(), "GO");
    for (int reached = 0; reached < c.points; ++reached) {
      EXPECT_EQ(Stats(), c.lines[reached]);
      EXPECT_TRUE(StatsShown());
      // With five points, two of them reached, this is 00100: reached points are off again and
      // later ones not yet on.
      std::string only(c.points, '0');
      only[reached] = '1';
      EXPECT_EQ(ActivePoints(), only) << "before point " << reached + 1;
      Teleport(car, PointAt(reached));
    }
    EXPECT_EQ(ActivePoints(), std::string(c.points, '0'));
    EXPECT_FALSE(StatsShown());
    EXPECT_FALSE(run->GetSceneObject().IsActiveSelf()) << "the quest's content ends with it";
    EXPECT_TRUE(CompletePanelShown());
    // Hidden by hand, so that the next case proves the panel is shown anew.
    manager->LevelCompletePanel->SetActive(false);
  }
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(CheckpointsTest, TheRunThatEndsCompletesItsOwnQuestAndLeavesNoQuestActive) {
  // Takes the first place in the list, so the run is not quest 0 and a wrong index would show in
  // the CurrentQuest check.
  AddQuest("SpeedQ", Hidden("Speed Zone"));
  const int quest = MakeRun(2);
  Target(quest, {0.0f, 0.0f, 20.0f});
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, -20.0f});
  // Driving into the target starts the quest here, instead of a direct call to EnableQuest().
  Teleport(car, {0.0f, 0.0f, 20.0f});
  EXPECT_FALSE(targets->QuestObject[0]->GetSceneObject().IsActiveSelf());
  Teleport(car, PointAt(0));
  Teleport(car, PointAt(1));

  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_CarRunQ_Started", "Q_CarRunQ_Completed"}));
  EXPECT_FALSE(game::Controllers::IsQuestActive) << "leaving the car now must not fail the level";
  EXPECT_EQ(game::Controllers::CurrentQuest, quest);
  EXPECT_TRUE(targets->QuestObject[0]->GetSceneObject().IsActiveSelf()) << "the targets come back";
  EXPECT_TRUE(CompletePanelShown());
  EXPECT_FALSE(manager->LevelFailPanel->IsActiveSelf());
  const std::vector<std::string> played = Played();
  // Two points but three sounds: the first point gives the checkpoint sound, the last one the
  // completion sound and the panel's click.
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0], "audio/checkpoint.wav");
  EXPECT_EQ(played[1], "audio/task_complete.wav");
  EXPECT_EQ(played[2], "audio/button_click.wav") << "the panel shows at once, with the button sound";
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(CheckpointsTest, GroundVehiclesEndAGroundRunAndNothingElseDoes) {
  struct Case {
    const char* tag;
    bool ends;
  };
  const Case cases[] = {{"PoliceCar", true}, {"PoliceBike", true}, {"Tank", true},
                        {"PoliceMan", false}, {"Untagged", false}, {"HandleTrigger", false}};
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    hub->Quests.clear();
    const int quest = MakeRun(1, "GroundQ", 40.0f);
    hub->EnableQuest(quest, true);
    // Cleared after the quest has started, so Started is gone and only a completion can appear in
    // the list.
    records.clear();
    SceneObject& vehicle = Vehicle(c.tag, {x -= 10.0f, 0.0f, -40.0f});
    Teleport(vehicle, PointAt(0));
    // A vehicle that does not qualify must leave everything as it was: no event, content still
    // active, quest still running.
    EXPECT_EQ(QuestEvents(), c.ends ? std::vector<std::string>{"Q_GroundQ_Completed"} : std::vector<std::string>{});
    EXPECT_EQ(run->GetSceneObject().IsActiveSelf(), !c.ends);
    EXPECT_EQ(game::Controllers::IsQuestActive, !c.ends);
    engine::Destroy(&vehicle);
    // The run goes together with its vehicle, so the next tag meets only fresh objects.
    engine::Destroy(&run->GetSceneObject());
    Frames(1, 0.02);
  }
}

TEST_F(CheckpointsTest, AHelicopterRunCompletesTheHelicopterQuestAndLeavesTheListQuestAlone) {
  SceneObject& listContent = Hidden("Road Block");
  AddQuest("BlockQ", listContent);
  // Points at the list quest as a bystander. Completing the helicopter quest must leave this index
  // at 0 and must not switch on that quest's content.
  game::Controllers::CurrentQuest = 0;
  game::Quest& heli = hub->HelicopterQuest;
  heli.AnalyticLog = "HeliQ";
  heli.QuestObject = &MakeRunObject(3);
  // as sitting down in the helicopter starts it
  game::Controllers::CurrentLog = heli.AnalyticLog;
  heli.SetActive(true, game::AnalyticEventType::Started);
  SceneObject& helicopter = Vehicle("PoliceHelicopter", {0.0f, 0.0f, -30.0f});
  for (int i = 0; i < 3; ++i) Teleport(helicopter, PointAt(i));

  EXPECT_EQ(QuestEvents(), (std::vector<std::string>{"Q_HeliQ_Started", "Q_HeliQ_Completed"}));
  EXPECT_EQ(game::Controllers::CurrentQuest, 0);
  EXPECT_FALSE(game::Controllers::IsQuestActive);
  EXPECT_FALSE(listContent.IsActiveSelf());
  EXPECT_TRUE(CompletePanelShown());
}

TEST_F(CheckpointsTest, AFinishedRunStartsAgainFromItsFirstPoint) {
  const int quest = MakeRun(3);
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, -30.0f});
  hub->EnableQuest(quest, true);
  for (int i = 0; i < 3; ++i) Teleport(car, PointAt(i));
  // Takes the car off the last point, so the second run begins with no vehicle standing in the
  // way.
  Teleport(car, {0.0f, 0.0f, -30.0f});
  hub->EnableQuest(quest, true);
  // Enabling the quest again resets the run; nothing has to be cleared by hand.
  EXPECT_EQ(run->CurrentIndex, 0);
  EXPECT_EQ(ActivePoints(), "100");
  EXPECT_EQ(Stats(), "COLLECTED 0/3");
}

TEST_F(CheckpointsTest, TheArrowPointsAtTheNextPointAndHidesWithTheRun) {
  MakeArrow();
  // Placed off the line of points so that each lies in another direction: seen from here the first
  // is about 18 degrees off the X axis sideways, the second about 9. On the line itself all would
  // look alike.
  arrow->GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
  const int quest = MakeRun(3);
  hub->EnableQuest(quest, true);
  auto pointsAt = [&](int index) {
    const Vec3 to = PointAt(index) - arrow->GetTransform().GetPosition();
    // A dot product above 0.9999 allows an error of roughly 0.8 degrees.
    return glm::dot(arrow->GetTransform().Forward(), glm::normalize(to)) > 0.9999f;
  };
  Frames(1, 0.02);
  EXPECT_TRUE(pointsAt(0));
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, -30.0f});
  Teleport(car, PointAt(0));
  EXPECT_EQ(arrow->Target.Get(), run->Points[1].Get());
  EXPECT_TRUE(pointsAt(1));
  Teleport(car, PointAt(1));
  EXPECT_TRUE(pointsAt(2));
  Teleport(car, PointAt(2));
  EXPECT_FALSE(arrow->GetSceneObject().IsActiveSelf());
}

TEST_F(CheckpointsTest, ARunWithoutAnArrowStillCompletesWithOneWarning) {
  const int quest = MakeRun(3);
  hub->EnableQuest(quest, true);
  SceneObject& car = Vehicle("PoliceCar", {0.0f, 0.0f, -30.0f});
  // Drops the lines logged while the quest was starting; only those from driving through the
  // points are counted.
  infos.clear();
  for (int i = 0; i < 3; ++i) Teleport(car, PointAt(i));
  EXPECT_TRUE(CompletePanelShown());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  int warnings = 0;
  for (const std::string& line : infos) warnings += line.find("no guide arrow") != std::string::npos;
  // One for the whole run, not one for each of the three points.
  EXPECT_EQ(warnings, 1);
}

TEST_F(CheckpointsTest, TheBareCheckpointLogsAndCallsBackForAnyCollider) {
  SceneObject& gate = SceneObject::Create("Gate");
  Trigger(gate, {4.0f, 4.0f, 4.0f});
  int calls = 0;
  // Checkpoint and CheckPoint are different types; this one needs no run and no parent.
  gate.Add<game::Checkpoint>().CheckpointActivated.AddHandler([&calls] { ++calls; });
  SceneObject& crate = SceneObject::Create("Crate");  // untagged
  crate.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
  // The crate gets a body as well as a collider, like the tank in the blocker tests, so that
  // moving it can set off the trigger.
  crate.Add<engine::PhysicsBody>().kinematic = true;
  crate.Add<engine::BoxCollider>();
  Frames(2, 0.02);
  infos.clear();
  Teleport(crate, Vec3(0.0f));
  Teleport(crate, {0.0f, 0.0f, 20.0f});
  Teleport(crate, Vec3(0.0f));
  // In, out and in again gives two: each entry counts, leaving does not, and the gate is not used
  // up by the first visit.
  EXPECT_EQ(calls, 2);
  int activations = 0;
  for (const std::string& line : infos) activations += line == "Activate";
  EXPECT_EQ(activations, 2);
}

}  // namespace
}  // namespace missionstest
