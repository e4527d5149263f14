/*
 * Checks which object GoalFinder names as the player's next goal, and how the beacon and the HUD
 * pointer show it. The fixture adds a small level to the MissionsTest scene in which several
 * possible goals exist at once, so a pick shows which of them comes first. The first test calls
 * PickGoal directly with a position and a vehicle category; its cases share one scene, so each
 * must be undone before the next. The second test lets frames run and reads what the finder wrote
 * to the beacon, the pointer and the distance text.
 */
#include "game/missions/GoalFinder.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/core/LevelStateHandler.h"
#include "game/missions/BlockerQuest.h"
#include "game/missions/MissionsFixture.h"
#include "game/missions/SpeedQuestObject.h"
#include "game/player/Driver.h"
#include "game/player/VehicleDescriptors.h"
#include "platform/engine/ui/ScreenPointer.h"

namespace missionstest {
namespace {

using game::DriveableCategory;
using game::GoalKind;

/// Two levels, the first one active: its finish far up the avenue, a quest target near the
/// start for a car run, and the quest contents (the run, a road block, a speed zone) switched
/// off; a parked car's get-in zone by the start.
class GoalFinderTest : public MissionsTest {
 protected:
  GoalFinderTest() {
    manager->PausePanel = &Hidden("Pause Panel");
    SceneObject& levels = SceneObject::Create("Levels");
    level = &Child(levels, "Level 1");
    SceneObject& other = Child(levels, "Level 2");
    // Level 2's finish is 5 m from the origin, against about 63 m for Level 1's (20 m across, 60 m
    // ahead). A search that took in switched-off levels could come back with this one.
    Finish(other, {0.0f, 0.0f, 5.0f});
    other.SetActive(false);
    finish = &Finish(*level, {20.0f, 0.0f, 60.0f});
    // The target names quest 0 before the hub has any quest. The pair holds because the car run
    // below is the first quest added; another one added ahead of it would take index 0.
    target = &Target(0, {8.0f, 0.0f, 18.0f});
    target->GetTransform().SetParent(&level->GetTransform(), true);

    run = &Child(*level, "Car Run");
    run->SetActive(false);
    auto& checkpoints = run->Add<game::Checkpoints>();
    for (float z : {40.0f, 80.0f}) checkpoints.Points.push_back(&Child(*run, "Point", {0.0f, 0.0f, z}));
    hub->Quests[static_cast<std::size_t>(AddQuest("CarRunQ1", *run))].Vehicles = {DriveableCategory::Car};

    block = &Child(*level, "Road Block");
    block->SetActive(false);
    auto& blockers = block->Add<game::BlockerQuest>();
    for (float x : {-5.0f, 30.0f}) {
      SceneObject& point = Child(*block, "Point", {x, 0.0f, 50.0f});
      blockers.BlockerObjects.push_back(&point.Add<game::BlockerObject>());
    }
    zone = &Child(*level, "Speed Zone", {8.0f, 0.0f, 100.0f});
    zone->SetActive(false);
    zone->Add<game::SpeedQuestObject>();

    car = &SceneObject::Create("Get In Zone");
    car->SetTag("HandleTrigger");
    // About 8.5 m from the origin, nearer than the target (19.7 m) and the active finish (63 m).
    // The cases that expect one of those therefore show that the kind of goal goes before the
    // distance.
    car->GetTransform().SetPosition({6.0f, 0.0f, 6.0f});
    car->Add<game::VehicleComponents>().DriveableCategory = DriveableCategory::Car;

    finder = &SceneObject::Create("Goal Finder").Add<game::GoalFinder>();
    finder->Levels = &levels;
    Frames(1);
  }
  SceneObject& Finish(SceneObject& parent, const Vec3& at) {
    SceneObject& end = Child(parent, "Finish", at);
    end.Add<game::LevelStateHandler>();
    return end;
  }

  SceneObject* level = nullptr;
  SceneObject* finish = nullptr;
  SceneObject* target = nullptr;
  SceneObject* run = nullptr;
  SceneObject* block = nullptr;
  SceneObject* zone = nullptr;
  SceneObject* car = nullptr;
  game::GoalFinder* finder = nullptr;
};

TEST_F(GoalFinderTest, TheGoalIsTheRunningQuestsPointElseATargetForTheVehicleDrivenElseTheFinishElseAVehicle) {
  struct Case {
    const char* name;
    // Changes the starting scene before the pick; does nothing where the case needs no change.
    std::function<void()> setUp;
    DriveableCategory driving;  // None: on foot
    GoalKind kind;
    // Called after the set-up and the pick, so it can look an object up in the scene as the case
    // left it.
    std::function<SceneObject*()> expected;
  };
  const Case cases[] = {
      {"on foot: the active level's finish", [] {}, DriveableCategory::None, GoalKind::Finish, [&] { return finish; }},
      {"driving the car its quest is for: the quest target", [] {}, DriveableCategory::Car, GoalKind::QuestTarget,
       [&] { return target; }},
      {"driving a tank, the quest is for cars: the finish", [] {}, DriveableCategory::Tank, GoalKind::Finish,
       [&] { return finish; }},
      {"a quest for any vehicle: the target for a tank too", [&] { hub->Quests[0].Vehicles.clear(); },
       DriveableCategory::Tank, GoalKind::QuestTarget, [&] { return target; }},
      {"a target without a quest in the list: the finish",
       [&] { target->Get<game::QuestObject>()->QuestIndex = 1; }, DriveableCategory::Car, GoalKind::Finish,
       [&] { return finish; }},
      {"driving, targets hidden: the finish", [&] { target->SetActive(false); }, DriveableCategory::Car,
       GoalKind::Finish, [&] { return finish; }},
      {"a checkpoint run: its next point",
       [&] {
         run->SetActive(true);  // starts at point 0; then the first point is reached
         auto* checkpoints = run->Get<game::Checkpoints>();
         // The progress is written by hand, as no vehicle drives the run here. Point 1 stands at z
         // = 80 and point 0 at z = 40, so a pick by distance alone would return the wrong one.
         checkpoints->CurrentIndex = 1;
         checkpoints->Points[0]->SetActive(false);
         checkpoints->Points[1]->SetActive(true);
       },
       DriveableCategory::Car, GoalKind::Checkpoint, [&] { return run->Get<game::Checkpoints>()->Points[1].Get(); }},
      {"a road block: the nearest open point",
       [&] {
         block->SetActive(true);
         // Seen from the origin this point is about 50.2 m away (x = -5, z = 50) and the other
         // about 58.3 m (x = 30). With the nearer one blocked, the farther one must be picked.
         block->Get<game::BlockerQuest>()->BlockerObjects[0]->IsBlocked = true;
       },
       DriveableCategory::Car, GoalKind::BlockerPoint,
       [&] { return &block->Get<game::BlockerQuest>()->BlockerObjects[1]->GetSceneObject(); }},
      {"a speed quest: the zone", [&] { zone->SetActive(true); }, DriveableCategory::Car, GoalKind::SpeedZone,
       [&] { return zone; }},
      {"on foot, no finish but quests: the nearest vehicle", [&] { finish->SetActive(false); }, DriveableCategory::None,
       GoalKind::Vehicle, [&] { return car; }},
      {"in a tank, the quest is for cars and there is no finish: the car", [&] { finish->SetActive(false); },
       DriveableCategory::Tank, GoalKind::Vehicle, [&] { return car; }},
      {"the level has ended: nothing", [&] { manager->LevelCompletePanel->SetActive(true); }, DriveableCategory::None,
       GoalKind::None, [] { return nullptr; }},
      {"paused: nothing", [&] { manager->PausePanel->SetActive(true); }, DriveableCategory::None, GoalKind::None,
       [] { return nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    // No frame runs between the set-up and the pick, so the result has to reflect the changes just
    // made without waiting for an update.
    const game::GoalFinder::Pick pick = finder->PickGoal({0.0f, 0.0f, 0.0f}, c.driving);
    EXPECT_EQ(pick.kind, c.kind);
    EXPECT_EQ(pick.object, c.expected());
    // back to the level as it starts
    for (SceneObject* content : {run, block, zone}) content->SetActive(false);
    for (SceneObject* shown : {target, finish}) shown->SetActive(true);
    // The resets run after every case, whichever one made the change; a new case that alters
    // anything else must add its own here. The run's index and point states are left as they are,
    // which holds only while no later case switches the run on again.
    block->Get<game::BlockerQuest>()->BlockerObjects[0]->IsBlocked = false;
    hub->Quests[0].Vehicles = {DriveableCategory::Car};
    target->Get<game::QuestObject>()->QuestIndex = 0;
    manager->LevelCompletePanel->SetActive(false);
    manager->PausePanel->SetActive(false);
  }
}

TEST_F(GoalFinderTest, TheBeaconAndTheHudPointerFollowTheGoalWithItsDistance) {
  SceneObject& officer = SceneObject::Create("PoliceMan");
  officer.Add<game::Driver>();
  // Both start hidden, so finding them shown after a frame means the finder switched them on.
  SceneObject& beacon = Hidden("Goal Beacon");
  SceneObject& pointer = Hidden("Goal Pointer");
  finder->Beacon = &beacon;
  finder->Pointer = &pointer.Add<engine::ScreenPointer>();
  finder->Distance = &Child(pointer, "Distance").Add<engine::Text>();
  officer.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_EQ(finder->Goal(), GoalKind::Finish);
  EXPECT_TRUE(beacon.IsActiveSelf());
  EXPECT_EQ(beacon.GetTransform().GetPosition(), Vec3(20.0f, 0.0f, 60.0f));
  EXPECT_TRUE(pointer.IsActiveSelf());
  // The pointer aims 3 m above the finish, while the beacon stands at the finish itself.
  EXPECT_EQ(finder->Pointer->target, Vec3(20.0f, 3.0f, 60.0f));
  EXPECT_EQ(finder->Distance->text, "60 m");
  // 60 - 35.4 leaves 24.6 m, which must read as 25: the distance is rounded, not cut to 24.
  officer.GetTransform().SetPosition({20.0f, 0.0f, 35.4f});
  Frames(1);
  EXPECT_EQ(finder->Distance->text, "25 m");
  manager->LevelFailPanel->SetActive(true);
  Frames(1);
  EXPECT_EQ(finder->Goal(), GoalKind::None);
  EXPECT_FALSE(beacon.IsActiveSelf());
  EXPECT_FALSE(pointer.IsActiveSelf());
}

}  // namespace
}  // namespace missionstest
