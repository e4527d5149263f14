/*
 * Tests how the officer gets on a bike, rides and gets off again, driven by simulated input and
 * frames. A tap on the get-in control starts a walk to the bike with the status still Idle;
 * GettingOn, Sit and GettingOff follow, and then he is on foot again. The fixture supplies one
 * bike for each test, and Mount and GetOff cover the two halves of the trip. GetOff needs a rider
 * whose seated state has already played through, which is the condition Mount waits for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerFixture.h"
#include "game/player/Quest.h"

using namespace playertest;
using engine::Vec3;
using game::DriveableCategory;
using game::PlayerBikeStatus;

namespace {

class BikeBoardingTest : public PlayerTest {
 protected:
  BikeBoardingTest() : bike(MakeVehicle(DriveableCategory::Bike, {10.0f, 0.0f, 10.0f})) {
    controller = bike.descriptor->BikeComponents.BikeDrive.Get();
  }
  float StateTime() { return animator->GetCurrentStateInfo(0).normalizedTime; }
  // The status alone is not enough: a normalized time of 1 means the state has played through
  // once, and the get-off key is ignored before that.
  bool Riding() { return driver->BikeStatus() == PlayerBikeStatus::Sit && StateTime() >= 1.0f; }
  void Mount() {
    WalkTo(bike);
    TapGetIn();
    // A fatal assertion in a helper returns from the helper alone, so a test carries on after a
    // failed Mount.
    ASSERT_TRUE(RunUntil([&] { return Riding(); }));
  }
  void GetOff() {
    // The key stays down until he is on foot, so the request can't fall between two frames.
    Input().PressKey("F");
    ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
    Input().ReleaseKey("F");
  }

  Vehicle bike;
  packages::BikeController* controller = nullptr;
};

TEST_F(BikeBoardingTest, PhasesRunInOrderWithTheirParameter) {
  WalkTo(bike);
  TapGetIn();
  EXPECT_EQ(driver->BikeStatus(), PlayerBikeStatus::Idle);
  EXPECT_TRUE(CameraObject(1).IsActiveSelf()) << "the bike camera is on while walking to the bike";
  EXPECT_FALSE(footCamera->IsActiveSelf());
  auto* camera = CameraObject(1).Get<packages::BikeCamera>();
  EXPECT_EQ(camera->bikeBody.Get(), bike.root);
  EXPECT_EQ(camera->rider.Get(), driver->Pelvis.Get());
  EXPECT_EQ(controller->rider.Get(), driver->Pelvis.Get());

  struct Seen {
    PlayerBikeStatus status;
    float parameter;
    bool driveBike;
  };
  std::vector<Seen> seen;
  for (int frame = 0; frame < 900 && !driver->IsOnFoot(); ++frame) {
    // An entry is added when the status differs from the last one recorded, so each holds the
    // parameters as they were in the first frame seen of that phase.
    if (seen.empty() || seen.back().status != driver->BikeStatus())
      seen.push_back({driver->BikeStatus(), BikeStatusParameter(), animator->GetBool("DriveBike")});
    // Pressing before the seated state has played through would have no effect, so the key waits
    // for Riding.
    if (Riding()) Input().PressKey("F");
    Frames(1);
  }
  Input().ReleaseKey("F");
  ASSERT_TRUE(driver->IsOnFoot());
  // The walk counts as the first phase. The final return to Idle is not recorded, because the loop
  // ends as soon as he is on foot.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].status, PlayerBikeStatus::Idle);
  EXPECT_EQ(seen[1].status, PlayerBikeStatus::GettingOn);
  EXPECT_FLOAT_EQ(seen[1].parameter, 1.0f);
  EXPECT_TRUE(seen[1].driveBike);
  EXPECT_EQ(seen[2].status, PlayerBikeStatus::Sit);
  EXPECT_EQ(seen[3].status, PlayerBikeStatus::GettingOff);
  EXPECT_FLOAT_EQ(seen[3].parameter, 3.0f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Drive Bike") << "the on-foot graph is back";
  EXPECT_FALSE(animator->GetBool("DriveBike"));
  EXPECT_EQ(driver->BikeStatus(), PlayerBikeStatus::Idle);
}

TEST_F(BikeBoardingTest, SeatedActionsRunInTheFirstSeatFrame) {
  WalkTo(bike);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->BikeStatus() == PlayerBikeStatus::Sit; }));
  Frames(1);
  // The seat state has barely begun here, so the checks below show that the bike's seated actions
  // don't wait for it to play through.
  EXPECT_LT(StateTime(), 0.1f);
  EXPECT_EQ(animator->GetGraph(), driver->BikeRiderController);
  EXPECT_EQ(officer->GetTransform().GetParent(), &bike.seat->GetTransform());
  EXPECT_TRUE(driver->RiderAnimation->IsEnabled());
  EXPECT_TRUE(controller->IsEnabled());
  EXPECT_TRUE(Objects(DriveableCategory::Bike).ControllerCanvas->IsActiveSelf());
  EXPECT_TRUE(bike.lights->IsActiveSelf());
  EXPECT_TRUE(siren->IsPlaying());
  EXPECT_TRUE(controller->bikeSound->soundsOn);
  Seconds(2.0);
  // Two more seconds in the saddle must add no second play record; starting the siren in each
  // seated frame would.
  EXPECT_EQ(Records("sound", {{"action", "play"}, {"clip", "audio/siren_loop.wav"}}).size(), 1u);
}

TEST_F(BikeBoardingTest, MountingWithSoundsOffLeavesTheBikeQuiet) {
  // The flag is cleared before mounting because the bike's sound is switched as the rider sits
  // down.
  game::SoundManager::CanPlaySound = false;
  Mount();
  EXPECT_FALSE(controller->bikeSound->soundsOn);
}

TEST_F(BikeBoardingTest, OnlyAKeyHeldAfterTheRidingStateHasPlayedThroughGetsOff) {
  WalkTo(bike);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->BikeStatus() == PlayerBikeStatus::Sit; }));
  Frames(5);
  // This tap comes after the first seated frame but before the state has played through. It must
  // be dropped, not kept for later, so he is still seated 30 frames after the state ends.
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return StateTime() >= 1.0f; }));
  Frames(30);
  EXPECT_EQ(driver->BikeStatus(), PlayerBikeStatus::Sit);
  EXPECT_FALSE(GetInShown(DriveableCategory::Bike));
  Input().PressKey("F");
  Frames(1);
  EXPECT_EQ(driver->BikeStatus(), PlayerBikeStatus::GettingOff);
  EXPECT_FALSE(driver->RiderAnimation->IsEnabled());
  EXPECT_FALSE(Objects(DriveableCategory::Bike).ControllerCanvas->IsActiveSelf());
  EXPECT_EQ(animator->GetGraph(), driver->ThirdPersonController);
  Input().ReleaseKey("F");
}

TEST_F(BikeBoardingTest, GettingOffGivesTheOfficerBackAndParksTheBike) {
  Mount();
  GetOff();
  EXPECT_FALSE(CameraObject(1).IsActiveSelf());
  EXPECT_TRUE(footCamera->IsActiveSelf());
  EXPECT_TRUE(footCanvas->IsActiveSelf());
  EXPECT_FALSE(driver->ThirdPersonComponents.m_Rigidbody->kinematic);
  EXPECT_TRUE(driver->ThirdPersonComponents.m_Collider->IsEnabled());
  EXPECT_EQ(officer->GetTransform().GetParent(), nullptr);
  EXPECT_TRUE(bike.particles->IsActiveSelf());
  EXPECT_FALSE(bike.lights->IsActiveSelf());
  EXPECT_FALSE(siren->IsPlaying());
  // The controller outlives the dismount for a while, so it is polled for up to 4 seconds instead
  // of being checked at once.
  ASSERT_TRUE(RunUntil([&] { return !controller->IsEnabled(); }, 4.0)) << "parked";
}

TEST_F(BikeBoardingTest, GettingOffDuringAQuestFailsIt) {
  game::Quest quest;
  quest.QuestObject = &SceneObject::Create("Speed Zone Quest");
  // The list stores a copy of the quest, but the copy points to the same scene object. The objects
  // made here start active, so finding them hidden later proves that they were switched off.
  hub->Quests = {quest};
  hub->StatsObject = &SceneObject::Create("Stats");
  hub->TimeBar = &SceneObject::Create("Time Bar");
  Mount();
  // The quest state is set after mounting, and the current log name becomes the middle part of the
  // reported event: "SpeedQ" gives "Level_SpeedQ_Failed".
  game::Controllers::CurrentLog = "SpeedQ";
  game::Controllers::IsQuestActive = true;
  errors.clear();
  GetOff();
  EXPECT_FALSE(game::Controllers::IsQuestActive);
  EXPECT_FALSE(hub->Quests[0].QuestObject->IsActiveSelf());
  EXPECT_FALSE(hub->StatsObject->IsActiveSelf());
  EXPECT_FALSE(hub->TimeBar->IsActiveSelf());
  EXPECT_TRUE(Logged(errors, "Level_SpeedQ_Failed"));
  // The fail panel is looked for after a pause, as it need not be up in the frame in which the
  // quest fails.
  Seconds(0.6);
  EXPECT_TRUE(manager->LevelFailPanel->IsActiveSelf());
}

TEST_F(BikeBoardingTest, TheOfficerEndsUprightWithHisHeading) {
  bike.root->GetTransform().SetRotation(engine::FromEuler({0.0f, 40.0f, 0.0f}));
  Mount();
  Input().PressKey("F");
  Frames(1);
  Input().ReleaseKey("F");
  // The 15 degree lean is applied once getting off has begun, so it would carry over to the
  // officer if his rotation were merely copied from the bike.
  bike.root->GetTransform().SetRotation(engine::FromEuler({0.0f, 40.0f, 15.0f}));  // leaning as he gets off
  ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
  const engine::Transform& t = officer->GetTransform();
  EXPECT_NEAR(glm::dot(t.Up(), engine::Vectors::Up), 1.0f, 1e-5f);
  // A bike heading of 40 degrees plus the quarter turn of the boarding point gives 130.
  EXPECT_NEAR(t.GetEulerAngles().y, 130.0f, 1.0f) << "the boarding point faces the bike from its left";
}

}  // namespace
