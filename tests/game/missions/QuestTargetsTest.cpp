/*
 * Checks what happens when a vehicle drives into a quest target: who may start the quest, and what
 * becomes of the vehicle and the targets. The fixture places two targets for one quest, 40 m
 * apart, so a test can tell hiding the target that was hit from hiding the whole set. Each test
 * sends a moving body into a target, runs three short frames, then reads the events, the targets
 * and the content.
 */
#include <gtest/gtest.h>

#include "game/missions/MissionsFixture.h"
#include "game/missions/QuestObjects.h"
#include "game/player/Driver.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/packages/bike/BikeController.h"

namespace missionstest {
namespace {

class QuestTargetsTest : public MissionsTest {
 protected:
  QuestTargetsTest() {
    content = &Hidden("Blockers");
    quest = AddQuest("BlockQ", *content, "BLOCK THE ROAD");
    Target(quest, {0.0f, 0.0f, 30.0f}, 90.0f);
    Target(quest, {40.0f, 0.0f, 30.0f});
  }
  /// A free body with `tag` driving at 10 m/s towards +Z, without gravity.
  SceneObject& Moving(const std::string& tag, const Vec3& position) {
    SceneObject& vehicle = SceneObject::Create(tag);
    vehicle.SetTag(tag);
    vehicle.GetTransform().SetPosition(position);
    // Left non-kinematic, unlike the fixture's Vehicle, so that it carries a real velocity which
    // the quest start can be seen to clear.
    auto& body = vehicle.Add<engine::PhysicsBody>();
    body.usesGravity = false;
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    vehicle.Add<engine::BoxCollider>().SetSize({2.0f, 1.5f, 4.0f});
    return vehicle;
  }
  // True only while every listed target is switched on; one hidden target is enough to make it
  // false.
  bool TargetsShown() const {
    bool shown = true;
    for (const auto& target : targets->QuestObject) shown = shown && target->GetSceneObject().IsActiveSelf();
    return shown;
  }

  SceneObject* content = nullptr;
  int quest = 0;
};

TEST_F(QuestTargetsTest, AGroundVehicleStartsTheQuestStopsFacingTheTargetAndHidesEveryTarget) {
  for (const char* tag : {"PoliceCar", "Tank"}) {
    SCOPED_TRACE(tag);
    // The front of the box is at 27 + 2 = 29 and the target's near face at 30 - 2 = 28, so they
    // overlap from the first physics step.
    SceneObject& vehicle = Moving(tag, {0.0f, 0.0f, 27.0f});
    Frames(3, 0.02);
    EXPECT_EQ(QuestEvents(), std::vector<std::string>{"Q_BlockQ_Started"});
    EXPECT_TRUE(content->IsActiveSelf());
    EXPECT_EQ(Instruction(), "BLOCK THE ROAD");
    EXPECT_FALSE(targets->QuestObject[0]->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(targets->QuestObject[1]->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(vehicle.Get<engine::PhysicsBody>()->GetVelocity(), Vec3(0.0f)) << "stopped dead";
    // The vehicle set off with no turn, so a yaw of 90 degrees can only come from the target.
    EXPECT_LT(engine::Angle(vehicle.GetTransform().GetRotation(), engine::FromEuler({0.0f, 90.0f, 0.0f})), 0.01f);
    // The vehicle must be gone before the targets are shown again, or it would still be standing
    // in one and could start the quest anew.
    engine::Destroy(&vehicle);
    Frames(1, 0.02);
    targets->EnableAllObjects();
    content->SetActive(false);
    records.clear();
  }
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(QuestTargetsTest, TheHelicopterAndTheOfficerStartNothing) {
  for (const char* tag : {"PoliceHelicopter", "PoliceMan", "Untagged"}) {
    SCOPED_TRACE(tag);
    Moving(tag, {0.0f, 0.0f, 27.0f});
    Frames(3, 0.02);
    EXPECT_EQ(QuestEvents(), std::vector<std::string>{});
    EXPECT_TRUE(TargetsShown());
    EXPECT_FALSE(content->IsActiveSelf());
  }
}

TEST_F(QuestTargetsTest, AVehicleTheMissionIsNotForOrThatNobodyDrivesStartsNothing) {
  hub->Quests[static_cast<std::size_t>(quest)].Vehicles = {game::DriveableCategory::Car};
  Moving("Tank", {0.0f, 0.0f, 27.0f});
  Frames(3, 0.02);
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{}) << "a tank at a car's mission";
  EXPECT_TRUE(TargetsShown());
  // the officer is on foot: a car rolling into the target (left standing in it, say) is empty
  SceneObject::Create("PoliceMan").Add<game::Driver>();
  // The second target keeps this car clear of the tank still standing at the first. The other
  // tests have no Driver in the scene and their vehicles do start the quest, so it is a Driver on
  // foot that makes this car count as empty.
  Moving("PoliceCar", {40.0f, 0.0f, 27.0f});
  Frames(3, 0.02);
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{}) << "a car nobody drives";
  EXPECT_TRUE(TargetsShown());
  EXPECT_FALSE(content->IsActiveSelf());
}

TEST_F(QuestTargetsTest, ABikeIsResetAndStaysRidable) {
  SceneObject& bike = Moving("PoliceBike", {40.0f, 0.0f, 27.0f});
  bike.Add<engine::WheelVehicle>();
  auto& controller = bike.Add<packages::BikeController>();
  auto& recorder = bike.Add<SwitchRecorder>();
  controller.StartRoutine(controller.EnableBike(true));
  ASSERT_TRUE(controller.IsRidden());
  Frames(3, 0.02);
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{"Q_BlockQ_Started"});
  EXPECT_EQ(recorder.disables, 1);
  // One enable comes from adding the recorder to an active object, the second from the reset,
  // which switches the bike off and on once.
  EXPECT_EQ(recorder.enables, 2);
  EXPECT_TRUE(bike.IsActiveSelf());
  EXPECT_TRUE(controller.IsRidden()) << "the rider keeps his bike";
  EXPECT_EQ(bike.Get<engine::PhysicsBody>()->GetVelocity(), Vec3(0.0f));
}

TEST_F(QuestTargetsTest, ATargetForAMissingQuestReportsAndStays) {
  // The hub holds a single quest, at index 0, so 7 is past the end of its list.
  targets->QuestObject[1]->QuestIndex = 7;
  Moving("PoliceCar", {40.0f, 0.0f, 27.0f});
  Frames(3, 0.02);
  // One report for the entry, although the car stays in the target for all three frames.
  EXPECT_EQ(Problems().size(), 1u);
  EXPECT_EQ(QuestEvents(), std::vector<std::string>{});
  EXPECT_TRUE(TargetsShown());
  EXPECT_FALSE(game::Controllers::IsQuestActive);
}

}  // namespace
}  // namespace missionstest
