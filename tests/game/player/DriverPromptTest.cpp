/*
 * Puts a simulated officer beside vehicles and checks what the get-in button, ad badge, hint text
 * and boarding sequence do. A typical test builds its vehicles through the fixture, teleports the
 * officer into a trigger with WalkTo, taps the key and then advances frames itself, so waits are
 * counted in game time. Tests about the reward call StartAds before the press, while two others
 * destroy the ad manager to reach the path without it. The error log is shared by a whole test, so
 * it is cleared before a step whose own message matters.
 */
#include <gtest/gtest.h>

#include "game/player/GetInHint.h"
#include "game/player/PlayerFixture.h"
#include "platform/engine/ui/UiText.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/time/Time.h"

using namespace playertest;
using engine::Vec3;
using game::DriveableCategory;

namespace {

class DriverPromptTest : public PlayerTest {
 protected:
  // One test turns development mode on. Switching it off here also covers a test body left early
  // by a failed ASSERT.
  ~DriverPromptTest() override { engine::Application::SetDevelopmentMode(false); }

  /// Boards, sits, leaves and waits until the officer is on foot again.
  void RideAndLeave(const Vehicle& v) {
    WalkTo(v);
    TapGetIn();
    // A failed ASSERT returns from this helper only, so the calling test goes on and its later
    // expectations may fail as a consequence.
    ASSERT_FALSE(driver->IsOnFoot());
    if (v.descriptor->DriveableCategory == DriveableCategory::Bike) {
      // Status Sit alone is not enough: the dismount key is pressed only once the animator state
      // has reached a normalized time of 1.
      ASSERT_TRUE(RunUntil([&] { return driver->BikeStatus() == game::PlayerBikeStatus::Sit && StateTime() >= 1.0f; }));
      Input().PressKey("F");
      // The key stays down until the officer is on foot, unlike the short tap used for boarding.
      ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
      Input().ReleaseKey("F");
    } else {
      // Cars, helicopters and tanks share CarStatus and the hub's dismount button; only the bike
      // has its own status and leaves by key.
      ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == game::PlayerCarStatus::Sit; }));
      hub->BtnDismountCar();
      ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
    }
    WalkAway();
  }
  float StateTime() { return animator->GetCurrentStateInfo(0).normalizedTime; }
};

TEST_F(DriverPromptTest, GetInButtonAndBadgeFollowTheOfficerInAndOutOfTheTrigger) {
  struct Case {
    DriveableCategory kind;
    bool rewarded;
  };
  int slot = 0;
  for (const Case c : {Case{DriveableCategory::Car, true}, Case{DriveableCategory::Bike, false},
                       Case{DriveableCategory::Helicopter, true}, Case{DriveableCategory::Tank, false}}) {
    SCOPED_TRACE(game::KindIndex(c.kind));
    // Vehicles of earlier rounds stay in the scene, so each gets its own place: x = 0, 20, 40 and
    // 60. A trigger is only 2 units wide, so no two overlap.
    const Vehicle v = MakeVehicle(c.kind, {20.0f * static_cast<float>(slot++), 0.0f, 10.0f}, c.rewarded);
    Frames(1);
    EXPECT_FALSE(GetInShown(c.kind));
    WalkTo(v);
    EXPECT_TRUE(GetInShown(c.kind));
    EXPECT_EQ(BadgeShown(c.kind), c.rewarded);
    WalkAway();
    EXPECT_FALSE(GetInShown(c.kind));
    // Only the button is tied to standing in the trigger. The badge keeps its last value, so it
    // cannot serve as a sign that the officer is in the zone.
    EXPECT_EQ(BadgeShown(c.kind), c.rewarded) << "the badge keeps the flag of the last update";
    EXPECT_TRUE(driver->IsOnFoot());
  }
}

TEST_F(DriverPromptTest, TheHintNamesTheActionInTheZoneOfEveryKindAndNotOutside) {
  auto& text = SceneObject::Create("Hint").Add<engine::Text>();
  text.text = "WALK TO A VEHICLE TO GET IN";
  auto& hint = text.GetSceneObject().Add<game::GetInHint>();
  hint.Hint = &text;
  for (const DriveableCategory kind :
       {DriveableCategory::Car, DriveableCategory::Bike, DriveableCategory::Helicopter, DriveableCategory::Tank}) {
    SCOPED_TRACE(game::KindIndex(kind));
    // The kind's index spaces the vehicles 30 units apart; index 2, for example, stands at x = 70.
    const Vehicle v = MakeVehicle(kind, {10.0f + 30.0f * static_cast<float>(game::KindIndex(kind)), 0.0f, 10.0f});
    WalkTo(v);
    EXPECT_EQ(text.text, hint.AtVehicle);
    WalkAway();
    // Leaving must bring back the label's earlier wording, which the test wrote into the text
    // itself and not into the hint.
    EXPECT_EQ(text.text, "WALK TO A VEHICLE TO GET IN");
  }
}

TEST_F(DriverPromptTest, TwoPressesWithinASecondAskForOneAd) {
  StartAds();
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f}, true);
  WalkTo(car);
  TapGetIn();
  // With the two frames of the first tap, the second press still falls well inside the one-second
  // latch.
  Seconds(0.3);
  TapGetIn();
  EXPECT_EQ(Count("RewardedAd"), 1);
  EXPECT_FALSE(ads->NoAdsAvailablePanel->IsActiveSelf()) << "the second press never reached the ad manager";
  EXPECT_TRUE(driver->IsOnFoot()) << "nothing happens before the reward";
  EXPECT_TRUE(GetInShown(DriveableCategory::Car));
}

TEST_F(DriverPromptTest, RewardedBoardingIsFollowedByFreeOnes) {
  StartAds();
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f}, true);
  WalkTo(car);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return !driver->IsOnFoot(); }, 5.0)) << "the reward starts the boarding";
  // The reward clears the flag on the descriptor itself, which is what makes the second visit
  // below free.
  EXPECT_FALSE(car.descriptor->IsRewarded);
  EXPECT_FALSE(GetInShown(DriveableCategory::Car));
  EXPECT_FALSE(BadgeShown(DriveableCategory::Car));
  EXPECT_FALSE(car.particles->IsActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == game::PlayerCarStatus::Sit; }));
  hub->BtnDismountCar();
  ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
  WalkAway();

  WalkTo(car);
  EXPECT_TRUE(GetInShown(DriveableCategory::Car));
  EXPECT_FALSE(BadgeShown(DriveableCategory::Car));
  TapGetIn();
  // No waiting here: the two frames inside TapGetIn must be enough, whereas the first boarding had
  // to wait for the ad.
  EXPECT_FALSE(driver->IsOnFoot()) << "boards at the press";
  EXPECT_EQ(Count("RewardedAd"), 1);
}

TEST_F(DriverPromptTest, WithoutTheAdManagerOnlyTheEditorBoardsARewardedVehicle) {
  engine::Destroy(&ads->GetSceneObject());
  // Gives the destruction a frame to take effect before the first press.
  Frames(1);
  for (const bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    engine::Application::SetDevelopmentMode(editor);
    errors.clear();
    // The tank of the first round is still standing at x = 10, so the editor round uses x = 30.
    const Vehicle tank = MakeVehicle(DriveableCategory::Tank, {editor ? 30.0f : 10.0f, 0.0f, 10.0f}, true);
    WalkTo(tank);
    TapGetIn();
    EXPECT_TRUE(Logged(errors, "AdsManagerWrapper Is Not Initialized!!!"));
    // Both flags follow the mode: without the editor the officer stays on foot and the tank stays
    // rewarded, with it he boards and the flag is cleared. The error is logged either way.
    EXPECT_EQ(driver->IsOnFoot(), !editor);
    EXPECT_EQ(tank.descriptor->IsRewarded, !editor);
    EXPECT_TRUE(speedQuest->IsActiveSelf()) << "the editor path keeps the speed-quest objects";
    if (editor) {
      EXPECT_FALSE(GetInShown(DriveableCategory::Tank));
      EXPECT_FALSE(BadgeShown(DriveableCategory::Tank));
    } else {
      WalkAway();
      // Outlasts the one-second latch; otherwise the press of the editor round could be swallowed
      // and log nothing.
      Seconds(1.1);  // the press latch
    }
  }
}

TEST_F(DriverPromptTest, ThePressLatchDoesNotStickWhenTheOfficerIsSwitchedOff) {
  engine::Destroy(&ads->GetSceneObject());
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f}, true);
  WalkTo(car);
  TapGetIn();
  // The switch-off comes while the latch is still set, so a release that relied on a running
  // routine would never arrive.
  officer->SetActive(false);  // its routines stop with it
  Frames(1);
  officer->SetActive(true);
  Seconds(1.5);
  // The first press logged the same message; without clearing, the check below would pass even if
  // the second press were ignored.
  errors.clear();
  TapGetIn();
  EXPECT_TRUE(Logged(errors, "AdsManagerWrapper Is Not Initialized!!!")) << "the press is accepted again";
}

TEST_F(DriverPromptTest, RewardForAVehicleThatIsGoneBoardsNothing) {
  StartAds();
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f}, true);
  WalkTo(car);
  TapGetIn();
  // The vehicle goes between the request and the reward, and the wait that follows is long enough
  // for the reward to arrive.
  engine::Destroy(car.root);
  Seconds(4.0);
  EXPECT_TRUE(driver->IsOnFoot());
  EXPECT_TRUE(footCanvas->IsActiveSelf());
  EXPECT_TRUE(Logged(errors, "the rewarded vehicle is gone"));
}

TEST_F(DriverPromptTest, ARewardThatComesWhileBoardingAnotherVehicleOnlyFreesItsVehicle) {
  StartAds();
  const Vehicle rewarded = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f}, true);
  const Vehicle bike = MakeVehicle(DriveableCategory::Bike, {30.0f, 0.0f, 10.0f});
  WalkTo(rewarded);
  TapGetIn();
  // the video holds the game as it covers a phone; one beside the game in split screen does not
  world->HoldGame(false);
  WalkTo(bike);
  TapGetIn();
  ASSERT_FALSE(driver->IsOnFoot());
  errors.clear();
  Seconds(3.0);  // the video ends and pays
  // The late reward still pays for its own car: the flag is cleared although nobody boards it.
  EXPECT_FALSE(rewarded.descriptor->IsRewarded);
  EXPECT_TRUE(Logged(errors, "came while another vehicle is being boarded"));
  EXPECT_EQ(driver->BikeStatus(), game::PlayerBikeStatus::Sit) << "the bike sequence goes on";
  // The two statuses are separate fields, so an idle CarStatus shows that no car sequence was
  // started beside the bike's.
  EXPECT_EQ(driver->CarStatus(), game::PlayerCarStatus::Idle);
}

TEST_F(DriverPromptTest, ADescriptorOfNoKindIsOneErrorAndTheOfficerStaysOnFoot) {
  const Vehicle odd = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  // The kind is overwritten after building, so the descriptor still has all the parts of a car and
  // only its kind is unusable.
  odd.descriptor->DriveableCategory = DriveableCategory::None;
  WalkTo(odd);
  errors.clear();
  TapGetIn();
  EXPECT_TRUE(Logged(errors, "has no vehicle kind"));
  EXPECT_TRUE(driver->IsOnFoot());
  // A body that is not kinematic and a visible foot canvas show that boarding was refused before
  // it changed anything.
  EXPECT_FALSE(driver->ThirdPersonComponents.m_Rigidbody->kinematic);
  EXPECT_TRUE(footCanvas->IsActiveSelf());
}

TEST_F(DriverPromptTest, BoardingATankHidesTheSpeedQuestObjectsUntilItIsLeft) {
  const Vehicle tank = MakeVehicle(DriveableCategory::Tank, {10.0f, 0.0f, 10.0f});
  WalkTo(tank);
  TapGetIn();
  // The objects are hidden by the press itself; they return only when the officer is on foot
  // again, not when he sits.
  EXPECT_FALSE(speedQuest->IsActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == game::PlayerCarStatus::Sit; }));
  hub->BtnDismountCar();
  ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
  EXPECT_TRUE(speedQuest->IsActiveSelf());
}

TEST_F(DriverPromptTest, PoliceLightsFollowTheVehiclesBoardedUntilOneHasNone) {
  const Vehicle first = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  const Vehicle helicopter = MakeVehicle(DriveableCategory::Helicopter, {30.0f, 0.0f, 10.0f});
  const Vehicle dark = MakeVehicle(DriveableCategory::Bike, {50.0f, 0.0f, 10.0f});
  // MakeVehicle gives a bike lights, so they are removed by hand to get a vehicle without any.
  dark.descriptor->PoliceLights = nullptr;
  const Vehicle last = MakeVehicle(DriveableCategory::Tank, {70.0f, 0.0f, 10.0f});

  RideAndLeave(first);
  EXPECT_EQ(driver->PoliceLights.Get(), first.lights);
  RideAndLeave(helicopter);
  // The fixture leaves a helicopter's descriptor without lights, yet the driver keeps the old
  // ones. An empty entry replaces them only for other kinds, as the bike shows next.
  EXPECT_EQ(driver->PoliceLights.Get(), first.lights) << "a helicopter keeps the previous lights";
  RideAndLeave(dark);
  EXPECT_EQ(driver->PoliceLights.Get(), nullptr);
  RideAndLeave(last);
  EXPECT_EQ(driver->PoliceLights.Get(), nullptr) << "once empty, no lights are taken again";
  EXPECT_FALSE(last.lights->IsActiveSelf());
}

TEST_F(DriverPromptTest, ADriverWithoutLightsNeverSwitchesAny) {
  // The fixture starts the driver with lights of his own; emptying the field reproduces the state
  // reached after a vehicle without lights.
  driver->PoliceLights = nullptr;
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  WalkTo(car);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == game::PlayerCarStatus::Sit && StateTime() >= 1.0f; }));
  // Two more frames after the sitting animation give a late switch-on the chance to show.
  Frames(2);
  EXPECT_FALSE(car.lights->IsActiveSelf());
}

/// Notes the frame of the latest physics step.
class StepProbe : public engine::Behaviour {
 public:
  void OnPhysicsStep() override { lastStepFrame = engine::Time::FrameNumber(); }
  std::uint64_t lastStepFrame = 0;
};

TEST_F(DriverPromptTest, APressInAFrameWithoutAPhysicsStepStillBoards) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  WalkTo(car);
  auto& probe = SceneObject::Create("Probe").Add<StepProbe>();
  // frames of 5 ms: after a frame with a 20 ms step come three without one
  do Frames(1, 0.005);
  while (probe.lastStepFrame != engine::Time::FrameNumber());
  // The loop ended on a frame that had a step, so the frame of this press is the first of the
  // three without one.
  Input().PressKey("F");
  Input().ReleaseKey("F");
  Frames(1, 0.005);
  // Guards the premise: had this frame contained a step, the test would prove nothing.
  ASSERT_NE(probe.lastStepFrame, engine::Time::FrameNumber()) << "the press frame had no physics step";
  // Four frames of 5 ms make up one full 20 ms step, so the trigger logic must run once and find
  // the remembered press.
  Frames(4, 0.005);
  EXPECT_FALSE(driver->IsOnFoot());
}

TEST_F(DriverPromptTest, APressWhileGettingOffDoesNotBoardAgain) {
  const Vehicle bike = MakeVehicle(DriveableCategory::Bike, {10.0f, 0.0f, 10.0f});
  WalkTo(bike);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->BikeStatus() == game::PlayerBikeStatus::Sit && StateTime() >= 1.0f; }));
  Input().PressKey("F");
  ASSERT_TRUE(RunUntil([&] { return driver->BikeStatus() == game::PlayerBikeStatus::GettingOff; }));
  Input().ReleaseKey("F");
  // the officer has his body back and stands in the trigger before the sequence ends
  ASSERT_TRUE(RunUntil([&] { return GetInShown(DriveableCategory::Bike); }));
  // This is the moment under test: the prompt is already visible while the dismount sequence still
  // runs.
  ASSERT_FALSE(driver->IsOnFoot());
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
  // A press that had been stored would start boarding within these frames.
  Frames(5);
  EXPECT_TRUE(driver->IsOnFoot());
  EXPECT_FALSE(driver->ThirdPersonComponents.m_Rigidbody->kinematic);
  EXPECT_TRUE(driver->ThirdPersonComponents.m_Collider->IsEnabled());
  EXPECT_TRUE(footCanvas->IsActiveSelf());
}

TEST_F(DriverPromptTest, RespawnPutsTheBikeUprightTwoUnitsHigher) {
  driver->BikeDrive = nullptr;
  errors.clear();
  driver->BtnRespawnBike();
  // Without a bike the button reports exactly one error and does nothing else that needs the
  // reference.
  EXPECT_EQ(errors.size(), 1u);

  const Vehicle bike = MakeVehicle(DriveableCategory::Bike, {10.0f, 0.3f, 10.0f});
  bike.root->GetTransform().SetRotation(engine::FromEuler({0.0f, 35.0f, 80.0f}));  // lying on its side
  driver->BikeDrive = bike.descriptor->BikeComponents.BikeDrive;
  driver->BtnRespawnBike();
  const engine::Transform& t = bike.root->GetTransform();
  // Height 0.3 plus the lift of 2 gives 2.3, with x and z unchanged.
  EXPECT_NEAR(glm::distance(t.GetPosition(), Vec3(10.0f, 2.3f, 10.0f)), 0.0f, 1e-4f);
  // The whole rotation is reset, so the heading of 35 degrees is lost along with the 80-degree
  // lean.
  EXPECT_NEAR(engine::Angle(t.GetRotation(), engine::IdentityRotation()), 0.0f, 1e-3f);
  EXPECT_TRUE(bike.root->IsActiveSelf());
}

}  // namespace
