/*
 * Tests boarding and leaving cars, helicopters and tanks, whose seven phases run from the walk to
 * the door through sitting to closing the door again. BoardAndSit and LeaveAndWait cover the two
 * halves, and what is checked between them is what each kind switches: cameras, lights, siren,
 * engine and quest. Effects tied to the seat wait until the seated state has played through,
 * unlike the camera, which changes on the first step. Loops over several kinds park the vehicles
 * 30 m apart and walk the officer away after leaving, so that one pass does not disturb the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/player/PlayerFixture.h"
#include "game/player/Quest.h"
#include "platform/packages/car/CarSceneManager.h"

using namespace playertest;
using engine::Vec3;
using game::DriveableCategory;
using game::PlayerCarStatus;

namespace {

class CarBoardingTest : public PlayerTest {
 protected:
  float StateTime() { return animator->GetCurrentStateInfo(0).normalizedTime; }
  // A normalized time of 1 or more means that the seated state has played through once, which is
  // the point where leaving becomes possible.
  bool SeatedAndPlayedThrough() { return driver->CarStatus() == PlayerCarStatus::Sit && StateTime() >= 1.0f; }
  /// Walks up, boards and waits until the seated actions have run.
  void BoardAndSit(const Vehicle& v) {
    WalkTo(v);
    TapGetIn();
    ASSERT_TRUE(RunUntil([&] { return SeatedAndPlayedThrough(); }));
    // The wait ends in the frame that completes the seated state; one more frame gives the driver
    // the chance to act on it.
    Frames(1);
  }
  void LeaveAndWait() {
    // One press is enough however long the wait, because the hub keeps the request until the
    // driver takes it.
    hub->BtnDismountCar();
    ASSERT_TRUE(RunUntil([&] { return driver->IsOnFoot(); }));
  }
  int SirenPlays() {
    // Counting play records, rather than asking whether the siren is playing, also exposes a
    // restart while it is already running. The records add up over the whole test.
    return static_cast<int>(Records("sound", {{"action", "play"}, {"clip", "audio/siren_loop.wav"}}).size());
  }
  /// A running quest 0 with its display shown.
  game::Quest& RunningQuest() {
    // The quest is put straight into the hub and the static state without EnableQuest, so no start
    // event is reported. Call it after boarding.
    game::Quest quest;
    quest.AnalyticLog = "BlockQ";
    quest.QuestObject = &SceneObject::Create("Block Quest");
    hub->Quests = {quest};
    hub->StatsObject = &SceneObject::Create("Stats");
    hub->TimeBar = &SceneObject::Create("Time Bar");
    game::Controllers::CurrentQuest = 0;
    game::Controllers::CurrentLog = "BlockQ";
    game::Controllers::IsQuestActive = true;
    // The reference is to the copy held in the list, so it is valid until the list is assigned
    // again. A loop must fetch a new one on each pass.
    return hub->Quests[0];
  }
};

// One snapshot is taken in the first frame in which a new status is seen, so the door angle tells
// how far the previous phase had moved the door.
struct Phase {
  PlayerCarStatus status;
  float parameter;  // "CarStatus" when the phase was entered
  bool driveCar;
  float doorOnEntry;
};

TEST_F(CarBoardingTest, PhasesRunInOrderWithTheirParameterAndDoorAngles) {
  for (const DriveableCategory kind : {DriveableCategory::Car, DriveableCategory::Helicopter, DriveableCategory::Tank}) {
    SCOPED_TRACE(game::KindIndex(kind));
    // The kind index spaces the vehicles: the car (0) stands at x = 10, the helicopter (2) at 70
    // and the tank (3) at 100.
    const Vehicle v = MakeVehicle(kind, {10.0f + 30.0f * static_cast<float>(game::KindIndex(kind)), 0.0f, 10.0f});
    WalkTo(v);
    TapGetIn();
    std::vector<Phase> phases;
    float widest = 0.0f;
    for (int frame = 0; frame < 900 && !driver->IsOnFoot(); ++frame) {
      // The status is compared with the last entry alone, so a phase that came back later would
      // add an extra entry and break the size check below.
      if (phases.empty() || phases.back().status != driver->CarStatus())
        phases.push_back({driver->CarStatus(), CarStatusParameter(), animator->GetBool("DriveCar"), DoorAngle(v)});
      // The press is held back until the seat phase has played through, so Sit is a phase of its
      // own in the list.
      if (driver->CarStatus() == PlayerCarStatus::Sit && StateTime() >= 1.0f) hub->BtnDismountCar();
      // Sampling on each frame catches a door that swings past 45 degrees between two phase
      // changes, which the entry angles would miss.
      widest = std::max(widest, DoorAngle(v));
      Frames(1);
    }
    ASSERT_TRUE(driver->IsOnFoot());
    const std::vector<PlayerCarStatus> expected = {PlayerCarStatus::Idle,     PlayerCarStatus::OpenDoor,
                                                   PlayerCarStatus::inCar,    PlayerCarStatus::RollDoor,
                                                   PlayerCarStatus::Sit,      PlayerCarStatus::OutCar,
                                                   PlayerCarStatus::CloseDoor};
    ASSERT_EQ(phases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(phases[i].status, expected[i]);
      // The opening walk is skipped, since the animator parameters take effect from OpenDoor on.
      // After that the parameter equals the place in the list: 1 for OpenDoor up to 6 for
      // CloseDoor.
      if (i > 0) {
        EXPECT_FLOAT_EQ(phases[i].parameter, static_cast<float>(i));
        EXPECT_TRUE(phases[i].driveCar);
      }
    }
    // The indexes name the phase just entered: 2 is inCar, after the door was opened; 4 is Sit,
    // after it was shut; 6 is CloseDoor, after it was opened again from inside.
    EXPECT_NEAR(phases[2].doorOnEntry, 45.0f, 0.01f) << "open when climbing in";
    EXPECT_NEAR(phases[4].doorOnEntry, 0.0f, 0.01f) << "shut when seated";
    EXPECT_NEAR(phases[6].doorOnEntry, 45.0f, 0.01f) << "open when climbing out";
    EXPECT_NEAR(widest, 45.0f, 0.01f);
    EXPECT_NEAR(DoorAngle(v), 0.0f, 0.01f);
    EXPECT_FALSE(animator->GetBool("DriveCar"));
    EXPECT_EQ(driver->CarStatus(), PlayerCarStatus::Idle);
    WalkAway();
    game::Controllers::IsQuestActive = false;  // the helicopter starts its quest
  }
}

TEST_F(CarBoardingTest, TheOfficerStartsWalkingOnlyWhenExactlyOnTheBoardingPoint) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  WalkTo(car);
  TapGetIn();
  EXPECT_EQ(driver->CarStatus(), PlayerCarStatus::Idle);
  EXPECT_TRUE(CameraObject(0).IsActiveSelf()) << "the car camera is on from the first step";
  EXPECT_FALSE(footCamera->IsActiveSelf());
  // He is attached to the seat while he is still walking, so his path is followed relative to the
  // vehicle.
  EXPECT_EQ(officer->GetTransform().GetParent(), &car.seat->GetTransform());
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == PlayerCarStatus::OpenDoor; }));
  // The tolerance is tight because the door animation starts from this spot; stopping merely near
  // it would leave him out of place for the phases that follow.
  EXPECT_LT(glm::distance(officer->GetTransform().GetPosition(), car.point->GetTransform().GetPosition()), 1e-5f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Drive Car");
}

TEST_F(CarBoardingTest, SeatedAndLeavingActionsRunOncePerBoarding) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  auto* controller = car.descriptor->CarComponents.Car.Get();
  // The second round catches once-only flags that are not cleared on leaving: the seated actions
  // would then be missing the next time.
  for (int boarding = 0; boarding < 2; ++boarding) {
    SCOPED_TRACE(boarding);
    BoardAndSit(car);
    // Thirty more seated frames give an action that wrongly repeats the time to do so before the
    // siren count is read.
    Frames(30);
    EXPECT_TRUE(controller->engineRunning);
    EXPECT_EQ(packages::CarSceneManager::Current().GetPlayerVehicle(), controller);
    EXPECT_TRUE(Objects(DriveableCategory::Car).ControllerCanvas->IsActiveSelf());
    EXPECT_TRUE(car.lights->IsActiveSelf());
    EXPECT_TRUE(siren->IsPlaying());
    EXPECT_EQ(SirenPlays(), boarding + 1) << "the siren starts once per boarding";
    LeaveAndWait();
    EXPECT_FALSE(controller->engineRunning);
    EXPECT_FALSE(car.lights->IsActiveSelf());
    EXPECT_FALSE(siren->IsPlaying());
    EXPECT_FALSE(CameraObject(0).IsActiveSelf());
    EXPECT_FALSE(Objects(DriveableCategory::Car).ControllerCanvas->IsActiveSelf());
    EXPECT_TRUE(car.particles->IsActiveSelf());
    EXPECT_TRUE(footCamera->IsActiveSelf());
    EXPECT_TRUE(footCanvas->IsActiveSelf());
    EXPECT_FALSE(driver->ThirdPersonComponents.m_Rigidbody->kinematic);
    EXPECT_TRUE(driver->ThirdPersonComponents.m_Collider->IsEnabled());
    EXPECT_EQ(officer->GetTransform().GetParent(), nullptr);
    WalkAway();
  }
}

// The way in and the way out are both checked per kind: the car has lights and siren, the tank
// lights alone, and the helicopter touches neither.
TEST_F(CarBoardingTest, LightsAndSirenByKind) {
  struct Case {
    DriveableCategory kind;
    bool lights;
    bool siren;
  };
  int slot = 0;
  // The order matters: the helicopter follows kinds that have lights, so `previous` then refers to
  // the lights of an earlier vehicle.
  for (const Case c : {Case{DriveableCategory::Car, true, true}, Case{DriveableCategory::Tank, true, false},
                       Case{DriveableCategory::Helicopter, false, false}}) {
    SCOPED_TRACE(game::KindIndex(c.kind));
    const Vehicle v = MakeVehicle(c.kind, {10.0f + 30.0f * static_cast<float>(slot++), 0.0f, 10.0f});
    SceneObject* previous = driver->PoliceLights.Get();
    // Switching these lights off beforehand makes it visible if boarding the helicopter turned
    // them on again.
    if (previous) previous->SetActive(false);
    BoardAndSit(v);
    EXPECT_EQ(siren->IsPlaying(), c.siren);
    if (c.lights) {
      EXPECT_TRUE(v.lights->IsActiveSelf());
    } else {
      EXPECT_FALSE(previous->IsActiveSelf()) << "the helicopter leaves the lights alone";
    }
    // For the tank this proves that leaving stops a siren it did not start. For the helicopter the
    // siren must still be playing afterwards.
    siren->Play();  // the way out stops it, whoever started it
    LeaveAndWait();
    EXPECT_EQ(siren->IsPlaying(), c.kind == DriveableCategory::Helicopter);
    if (c.lights) {
      EXPECT_FALSE(v.lights->IsActiveSelf());
    }
    // The helicopter leaves the siren running, so it is silenced here and each case begins in
    // silence.
    siren->Stop();
    game::Controllers::IsQuestActive = false;
    WalkAway();
  }
}

TEST_F(CarBoardingTest, TheDismountButtonIsKeptUntilTheSeatPhaseHasPlayedThrough) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  WalkTo(car);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == PlayerCarStatus::OpenDoor; }));
  // The request arrives while the door is still opening, long before it can be honoured.
  hub->BtnDismountCar();
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == PlayerCarStatus::Sit; }));
  // The flag is still set on sitting down. It is consumed later, when the seat phase has played
  // through and the status moves to OutCar.
  EXPECT_TRUE(hub->DismountCar);
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() != PlayerCarStatus::Sit; }));
  EXPECT_EQ(driver->CarStatus(), PlayerCarStatus::OutCar);
  EXPECT_FALSE(hub->DismountCar);
  // The siren record and the hidden canvas together show the order within that frame: the seated
  // actions run first and the leaving actions then undo them. The other way round would leave the
  // controls on screen.
  EXPECT_EQ(SirenPlays(), 1) << "the seated actions ran in that same frame";
  EXPECT_FALSE(Objects(DriveableCategory::Car).ControllerCanvas->IsActiveSelf());
}

TEST_F(CarBoardingTest, AGetInPressBeforeTheSeatPhaseHasPlayedThroughIsLost) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  WalkTo(car);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return driver->CarStatus() == PlayerCarStatus::Sit; }));
  // This guards the test itself, since a tap made late in the phase would not show that early
  // presses are dropped.
  ASSERT_LT(StateTime(), 0.5f);
  TapGetIn();
  ASSERT_TRUE(RunUntil([&] { return StateTime() >= 1.0f; }));
  // A kept press would take effect as soon as the state had played through; half a minute's worth
  // of caution isn't needed, as 30 frames are plenty to see it.
  Frames(30);
  EXPECT_EQ(driver->CarStatus(), PlayerCarStatus::Sit);
  // The same tap now works, so the earlier one was lost because of its timing. The dismount button
  // differs in that its request is remembered.
  TapGetIn();
  EXPECT_EQ(driver->CarStatus(), PlayerCarStatus::OutCar);
}

TEST_F(CarBoardingTest, LeavingDuringAQuestFailsItAndEndsTheLevel) {
  for (const DriveableCategory kind : {DriveableCategory::Car, DriveableCategory::Tank}) {
    SCOPED_TRACE(game::KindIndex(kind));
    const Vehicle v = MakeVehicle(kind, {10.0f + 30.0f * static_cast<float>(game::KindIndex(kind)), 0.0f, 10.0f});
    // The panel is still up from the previous kind, so it has to be hidden for the check at the
    // end to mean anything.
    manager->LevelFailPanel->SetActive(false);
    BoardAndSit(v);
    game::Quest& quest = RunningQuest();
    // Messages from boarding are dropped here, so those found below come from leaving.
    errors.clear();
    LeaveAndWait();
    EXPECT_FALSE(game::Controllers::IsQuestActive);
    EXPECT_FALSE(quest.QuestObject->IsActiveSelf());
    EXPECT_FALSE(hub->StatsObject->IsActiveSelf());
    EXPECT_FALSE(hub->TimeBar->IsActiveSelf());
    EXPECT_TRUE(Logged(errors, "Level_BlockQ_Failed"));
    // No object that holds the quest targets exists in this scene, so the logged complaint serves
    // as the evidence that they were asked for.
    EXPECT_TRUE(Logged(errors, "QuestObjects Is Not Initialized")) << "the quest targets are asked back";
    Seconds(0.6);
    EXPECT_TRUE(manager->LevelFailPanel->IsActiveSelf());
    WalkAway();
  }
}

TEST_F(CarBoardingTest, LeavingWithoutAQuestOnlyRestoresTheOfficer) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  BoardAndSit(car);
  errors.clear();
  LeaveAndWait();
  // The wait is longer than the 0.6 s after which the failing cases find the panel shown, so a
  // late panel would be caught.
  Seconds(1.0);
  EXPECT_FALSE(manager->LevelFailPanel->IsActiveSelf());
  EXPECT_FALSE(Logged(errors, "Failed"));
}

TEST_F(CarBoardingTest, SittingInTheHelicopterStartsItsQuestAndLeavingItFailsIt) {
  hub->HelicopterQuest.AnalyticLog = "HeliQ";
  hub->HelicopterQuest.QuestInstruction = "Fly through the rings";
  hub->HelicopterQuest.QuestObject = &Hidden("Rings");
  manager->InstructionsPanel = &Hidden("Instructions");
  // A value that the helicopter's quest has no reason to set, so any write to the list index
  // during boarding would show up.
  game::Controllers::CurrentQuest = 3;
  const Vehicle helicopter = MakeVehicle(DriveableCategory::Helicopter, {10.0f, 0.0f, 10.0f});
  auto* flight = helicopter.descriptor->HelicopterComponents.Helicopter.Get();
  // Leaving fails the quest, and the second round shows that a failed helicopter quest can be
  // started again just by sitting down.
  for (int boarding = 0; boarding < 2; ++boarding) {
    SCOPED_TRACE(boarding);
    manager->LevelFailPanel->SetActive(false);
    errors.clear();
    BoardAndSit(helicopter);
    EXPECT_TRUE(game::Controllers::IsQuestActive);
    EXPECT_EQ(game::Controllers::CurrentLog, "HeliQ");
    EXPECT_EQ(game::Controllers::CurrentQuest, 3) << "the list quest index is kept";
    EXPECT_TRUE(hub->HelicopterQuest.QuestObject->IsActiveSelf());
    EXPECT_TRUE(manager->InstructionsPanel->IsActiveSelf());
    EXPECT_TRUE(Logged(errors, "Q_HeliQ_Started")) << "reported on every boarding";
    EXPECT_TRUE(flight->IsEnabled());
    EXPECT_TRUE(helicopter.descriptor->HelicopterComponents.Arrow->IsActiveSelf());
    EXPECT_TRUE(rotor->IsPlaying());
    EXPECT_TRUE(Objects(DriveableCategory::Helicopter).ControllerCanvas->IsActiveSelf());
    LeaveAndWait();
    EXPECT_FALSE(flight->IsEnabled());
    EXPECT_FALSE(helicopter.descriptor->HelicopterComponents.Arrow->IsActiveSelf());
    EXPECT_FALSE(rotor->IsPlaying());
    EXPECT_FALSE(CameraObject(2).IsActiveSelf());
    // The quest ends with the flight, and the failure is reported under the helicopter quest's own
    // log name, which became current on boarding.
    EXPECT_FALSE(game::Controllers::IsQuestActive);
    EXPECT_TRUE(Logged(errors, "Level_HeliQ_Failed"));
    Seconds(0.6);
    EXPECT_TRUE(manager->LevelFailPanel->IsActiveSelf());
    WalkAway();
  }
}

TEST_F(CarBoardingTest, TankSwitchesItsTurretCamerasAndParticles) {
  const Vehicle tank = MakeVehicle(DriveableCategory::Tank, {10.0f, 0.0f, 10.0f});
  const Vehicle other = MakeVehicle(DriveableCategory::Tank, {40.0f, 0.0f, 10.0f});
  // Pointing the driver at another tank separates "last touched" from "boarded": the gun that must
  // wake up is the one on the tank he sits in.
  driver->currentTank = other.root;  // the last tank touched is not the one boarded
  // The object is found by its tag. It starts hidden, so its being active after the dismount shows
  // that leaving switched it on.
  SceneObject& smoke = Hidden("Smoke");
  smoke.SetTag("TankParticles");
  auto* gun = tank.root->Get<packages::TankGunController>();
  auto* tankCamera = CameraObject(3).Get<packages::TankCamera>();
  auto* wallClip = CameraObject(3).Get<packages::WallClipProtection>();

  WalkTo(tank);
  TapGetIn();
  // The turret view belongs to the camera change of the first step, while the gun and the camera
  // components are checked once he is seated.
  EXPECT_TRUE(turretView->IsActiveSelf()) << "from the first step";
  EXPECT_EQ(tankCamera->target.Get(), tank.root);
  ASSERT_TRUE(RunUntil([&] { return SeatedAndPlayedThrough(); }));
  Frames(1);
  EXPECT_TRUE(driver->inTank);
  EXPECT_TRUE(gun->IsEnabled());
  EXPECT_FALSE(other.root->Get<packages::TankGunController>()->IsEnabled());
  EXPECT_TRUE(tank.descriptor->TankComponents.Tank->engineRunning);
  EXPECT_TRUE(tankCamera->IsEnabled());
  EXPECT_TRUE(wallClip->IsEnabled());
  // The camera follows two different objects: its target is the tank's root, but its current tank
  // is the child named "Body".
  EXPECT_EQ(tankCamera->currentTank.Get(), &tank.root->GetTransform().Find("Body")->GetSceneObject());
  EXPECT_FALSE(smoke.IsActiveSelf());

  LeaveAndWait();
  EXPECT_TRUE(smoke.IsActiveSelf());
  EXPECT_FALSE(driver->inTank);
  EXPECT_FALSE(gun->IsEnabled());
  EXPECT_FALSE(tank.descriptor->TankComponents.Tank->engineRunning);
  EXPECT_FALSE(tankCamera->IsEnabled());
  EXPECT_FALSE(wallClip->IsEnabled());
  EXPECT_FALSE(turretView->IsActiveSelf());
  EXPECT_FALSE(CameraObject(3).IsActiveSelf());
}

TEST_F(CarBoardingTest, TheOfficerEndsUprightWithHisHeading) {
  const Vehicle car = MakeVehicle(DriveableCategory::Car, {10.0f, 0.0f, 10.0f});
  car.root->GetTransform().SetRotation(engine::FromEuler({8.0f, 30.0f, 12.0f}));  // parked on a slope
  BoardAndSit(car);
  LeaveAndWait();
  const engine::Transform& t = officer->GetTransform();
  EXPECT_NEAR(glm::dot(t.Up(), engine::Vectors::Up), 1.0f, 1e-5f);
  const Vec3 pointForward = car.point->GetTransform().Forward();
  // The slope tilts the point's forward direction, so its vertical part is removed and the rest
  // brought back to length 1. What remains is the pure heading, and a dot product above 0.99
  // allows a deviation of about 8 degrees.
  const Vec3 flat = glm::normalize(Vec3(pointForward.x, 0.0f, pointForward.z));
  EXPECT_GT(glm::dot(t.Forward(), flat), 0.99f);
}

TEST_F(CarBoardingTest, TheResetKeyPutsTheSeatedVehicleBackOnItsWheelsWithItsHeading) {
  for (const DriveableCategory kind : {DriveableCategory::Car, DriveableCategory::Helicopter, DriveableCategory::Tank}) {
    SCOPED_TRACE(game::KindIndex(kind));
    const Vec3 at{10.0f + 30.0f * static_cast<float>(game::KindIndex(kind)), 0.0f, 10.0f};
    const Vehicle v = MakeVehicle(kind, at);
    errors.clear();
    // The key is ignored silently on foot, whereas the on-screen button at the end of this test
    // logs an error.
    Input().PressKey("R");  // on foot the key does nothing
    Frames(1);
    Input().ReleaseKey("R");
    EXPECT_TRUE(errors.empty());
    BoardAndSit(v);
    // A roll of 80 degrees must vanish while the yaw of 35 must survive, so a reset to no rotation
    // at all would fail.
    v.root->GetTransform().SetRotation(engine::FromEuler({0.0f, 35.0f, 80.0f}));  // on its side
    Input().PressKey("R");
    Frames(1);
    Input().ReleaseKey("R");
    const engine::Transform& t = v.root->GetTransform();
    // The vehicle is put back 2 m above where it stood. The 5 cm of tolerance leaves room for the
    // movement of the one frame that has passed.
    EXPECT_NEAR(glm::distance(t.GetPosition(), at + Vec3(0.0f, 2.0f, 0.0f)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::dot(t.Up(), engine::Vectors::Up), 1.0f, 1e-4f);
    EXPECT_NEAR(t.GetEulerAngles().y, 35.0f, 0.1f);
    LeaveAndWait();
  }
  errors.clear();
  driver->BtnResetVehicle();  // the button on foot
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
