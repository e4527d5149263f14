/*
 * Takes the officer from standing in a boarding trigger to a running boarding sequence, and holds
 * the helpers the sequences share. Physics steps sample the get-in key, and the stay callback uses
 * that sample to board directly or after a rewarded video. BeginBoarding copies what the sequence
 * needs from the vehicle's descriptor and raises one of two flags; CloseBoarding then clears the
 * button and particles. From then on Update advances the flagged sequence once per frame. Those
 * two flags also define whether he is on foot, which guards against boarding twice.
 */
#include "game/player/Driver.h"

#include <cmath>
#include <utility>

#include "game/ads/AdsManagerWrapper.h"
#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/missions/QuestObjects.h"
#include "game/player/Controllers.h"
#include "game/player/Quest.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/bike/BikeRiderAnimation.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/input/OnScreenInput.h"
#include "platform/packages/tank/TankController.h"

namespace game {

namespace {

// Both speeds are multiplied by the frame time: a 0.02 second frame moves him at most 0.06 units
// and turns him at most 5 degrees.
constexpr float kMoveSpeed = 3.0f;    // units per second
constexpr float kTurnSpeed = 250.0f;  // degrees per second

}  // namespace

engine::Quat TurnTowards(const engine::Quat& current, const engine::Quat& wanted, float maxDegrees) {
  // The absolute value treats a quaternion and its negative as the same rotation; 0.999999
  // corresponds to about 0.16 degrees. Returning wanted itself also hands back its sign, which
  // matters because Reached tests the signed dot product.
  if (engine::Angle(current, wanted) <= maxDegrees || std::abs(engine::Dot(current, wanted)) > 0.999999f) return wanted;
  return engine::RotateTowards(current, wanted, maxDegrees);
}

void Driver::OnCreate() { Instance = this; }

void Driver::OnDisable() {
  // the routine that lifts the latch stops with the object; a latch left set would ignore
  // every later press
  IsRewardedPressed = false;
}

// Answers from the sample of the latest physics step instead of asking the input again, so a
// carried press is seen by the stay callback as well.
bool Driver::GetInPressed() const { return stepPress_; }

void Driver::OnPhysicsStep() {
  lastStepFrame_ = engine::Time::FrameNumber();
  // Reads and clears the carry in one go, so a kept press counts for a single step. A key pressed
  // in frame 10 without a step is carried by Update, seen by the step in frame 11 and gone in the
  // step after, unless the key goes down again.
  const bool carried = std::exchange(pressCarried_, false);
  stepPress_ = carried || packages::OnScreenInput::GetKeyDown(packages::OnScreenInput::GetInKey);
}

void Driver::Update() {
  // With frames shorter than the physics step some frames have no step, and the stay step
  // would never see a press made in one of them.
  if (lastStepFrame_ != engine::Time::FrameNumber() &&
      packages::OnScreenInput::GetKeyDown(packages::OnScreenInput::GetInKey))
    pressCarried_ = true;
  // The reset key works only while he is seated; during boarding or leaving SeatedVehicle gives
  // nullptr and the press is ignored.
  if (packages::OnScreenInput::GetKeyDown(ResetKey) && SeatedVehicle()) BtnResetVehicle();
  // At most one sequence advances per frame. BeginBoarding sets the two flags to opposite values,
  // so the order of the tests does not favour either kind.
  if (gettingOnCar) GetinCar();
  else if (gettingOnBike) GetinBike();
}

void Driver::OnStayInTrigger(engine::Collider& other) {
  if (!other.GetSceneObject().HasTag(HandleTriggerTag)) return;
  auto* descriptor = other.Get<VehicleComponents>();
  if (!descriptor) {
    engine::Log::Error("Driver: boarding trigger " + other.GetSceneObject().GetTransform().Path() +
                       " has no VehicleComponents");
    return;
  }
  // Remembered beyond this call: CloseBoarding and OnLeaveTrigger pass it to the hub as the state
  // of the ad header.
  IsRewardedVehicle = descriptor->IsRewarded;
  Controllers* hub = Controllers::Instance.Get();
  if (!hub) {
    engine::Log::Error("Driver: Controllers is not initialized");
    return;
  }
  // Runs on every stay call, before the key is looked at, so the button shows for as long as he
  // stands here and not just after a press.
  hub->EnableGetInButton(descriptor->DriveableCategory, true, IsRewardedVehicle);
  if (!GetInPressed()) return;
  // While a sequence finishes the officer is back in the trigger; boarding again then would
  // leave him without his on-foot body when the sequence ends.
  if (!IsOnFoot()) return;
  if (!descriptor->IsRewarded) {
    Board(*descriptor);
    return;
  }
  // The latch lets one request through per second. After a press at 0 seconds, another at 0.5 is
  // ignored and one at 1.2 can ask for a video again.
  if (IsRewardedPressed) return;
  IsRewardedPressed = true;
  StartRoutine(ReleaseRewardedPress());
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) {
    // The reward may come after the vehicle is gone: the handler holds it weakly, and the ad
    // manager drops the call once this driver is gone.
    engine::Ref<VehicleComponents> rewarded = descriptor;
    ads->ShowRewardedVideo(RewardHandler(*this, [this, rewarded] { OnBoardingReward(rewarded); }));
    return;
  }
  engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  // Without an ad manager a rewarded vehicle can be boarded in development mode only. The latch is
  // already set here, and the routine still releases it.
  if (!engine::Application::IsDevelopmentMode()) return;
  // Passing false leaves the speed-quest objects as they are when a tank is boarded this way; the
  // other boarding paths pass true.
  if (!BeginBoarding(*descriptor, false)) return;
  descriptor->IsRewarded = false;
  // Has to be cleared before CloseBoarding, which hands this flag to the hub; still true, it would
  // switch the ad header on again.
  IsRewardedVehicle = false;
  CloseBoarding(*descriptor);
}

engine::Routine Driver::ReleaseRewardedPress() {
  // The wait is a fixed second from the press and does not depend on when the video ends or
  // whether a reward comes.
  co_await engine::WaitSeconds(1.0f);
  IsRewardedPressed = false;
}

void Driver::Board(VehicleComponents& descriptor) {
  if (BeginBoarding(descriptor, true)) CloseBoarding(descriptor);
}

void Driver::OnBoardingReward(engine::Ref<VehicleComponents> descriptor) {
  // The weak reference is resolved only now, since the vehicle may have been destroyed while the
  // video played.
  VehicleComponents* vehicle = descriptor.Get();
  if (!vehicle) {
    engine::Log::Error("Driver: the rewarded vehicle is gone, nothing to board");
    return;
  }
  // The video was watched: the vehicle stops costing one even if it cannot be boarded now.
  vehicle->IsRewarded = false;
  // He was on foot when he asked for the video, but may have boarded something else since.
  // Starting over would overwrite the references of the sequence in progress.
  if (!IsOnFoot()) {
    engine::Log::Error("Driver: the reward for " + vehicle->GetSceneObject().GetTransform().Path() +
                       " came while another vehicle is being boarded; it boards without an ad now");
    return;
  }
  if (!BeginBoarding(*vehicle, true)) return;
  IsRewardedVehicle = false;
  CloseBoarding(*vehicle);
}

bool Driver::BeginBoarding(VehicleComponents& descriptor, bool hideSpeedQuest) {
  const DriveableCategory kind = descriptor.DriveableCategory;
  // Checked before anything is changed, so a false result leaves the officer on foot with his
  // canvas and body untouched.
  if (KindIndex(kind) < 0) {
    engine::Log::Error("Driver: " + descriptor.GetSceneObject().GetTransform().Path() + " has no vehicle kind (" +
                       std::to_string(static_cast<int>(kind)) + ")");
    return false;
  }
  if (engine::SceneObject* canvas = ThirdPersonComponents.Canvas.Get()) canvas->SetActive(false);
  else engine::Log::Error("Driver: ThirdPersonComponents.Canvas is missing");
  // The references are copied because the sequence steps run in later frames and work from these
  // members, not from the descriptor.
  GetInParticles = descriptor.GetInParticles;
  Vehicle = kind;
  ThirdPersonComponents.SetActive(false);
  handleTrigger = descriptor.handleTrigger;
  sitPoint = descriptor.sitPoint;
  // A bike has no door to take, so the member keeps its earlier value; only the car, helicopter
  // and tank sequence turns a door.
  if (kind != DriveableCategory::Bike) door = descriptor.door;
  // From here on IsOnFoot is false and Update will step the sequence. Helicopters and tanks share
  // the car's flag, and Vehicle tells the three apart.
  gettingOnCar = kind != DriveableCategory::Bike;
  gettingOnBike = kind == DriveableCategory::Bike;
  switch (kind) {
    case DriveableCategory::Car:
      CarTarget = descriptor.CarComponents.Car;
      TakePoliceLights(descriptor);
      break;
    case DriveableCategory::Bike: {
      const BikeComponents& parts = descriptor.BikeComponents;
      BikeDrive = parts.BikeDrive;
      if (packages::BikeController* bike = BikeDrive.Get()) bike->rider = Pelvis;
      else engine::Log::Error("Driver: BikeComponents.BikeDrive is missing");
      // The rider animation belongs to the officer and serves whichever bike he boards, so its
      // hand, foot and body points are replaced at each boarding.
      if (packages::BikeRiderAnimation* rider = RiderAnimation.Get()) {
        rider->rightHand = parts.IKPointsClass.rightHand;
        rider->leftHand = parts.IKPointsClass.leftHand;
        rider->rightFoot = parts.IKPointsClass.rightFoot;
        rider->leftFoot = parts.IKPointsClass.leftFoot;
        rider->playerPos = parts.PlayerPos;
        rider->bikeBody = parts.MyBike;
        rider->eventPoint = parts.EventPoint;
        rider->crashSound = parts.CrashSound;
      } else {
        engine::Log::Error("Driver: RiderAnimation is missing");
      }
      TakePoliceLights(descriptor);
      break;
    }
    case DriveableCategory::Helicopter:
      Helicopter = descriptor.HelicopterComponents.Helicopter;
      HelicopterArrow = descriptor.HelicopterComponents.Arrow;
      break;
    case DriveableCategory::Tank:
      Tank = descriptor.TankComponents.Tank;
      TakePoliceLights(descriptor);
      // The speed zones are for cars and bikes, so boarding a tank hides them when the caller asks
      // for it.
      if (hideSpeedQuest) SwitchSpeedQuest(false);
      break;
    case DriveableCategory::None:
      break;
  }
  return true;
}

void Driver::CloseBoarding(VehicleComponents& descriptor) {
  // The ad header state comes from IsRewardedVehicle, not from the descriptor, so callers have to
  // bring that flag up to date first.
  if (Controllers* hub = Controllers::Instance.Get())
    hub->EnableGetInButton(descriptor.DriveableCategory, false, IsRewardedVehicle);
  else engine::Log::Error("Driver: Controllers is not initialized");
  // Set by BeginBoarding, which therefore has to succeed before this method is called.
  if (engine::SceneObject* particles = GetInParticles.Get()) particles->SetActive(false);
  else engine::Log::Error("Driver: GetInParticles of " + descriptor.GetSceneObject().GetTransform().Path() + " is missing");
}

void Driver::TakePoliceLights(VehicleComponents& descriptor) {
  if (PoliceLights) PoliceLights = descriptor.PoliceLights;
}

void Driver::SwitchPoliceLights(bool on) {
  // Stays quiet when there are no lights, because an empty reference is an allowed setup here and
  // not an error.
  if (engine::SceneObject* lights = PoliceLights.Get()) lights->SetActive(on);
}

void Driver::SwitchSpeedQuest(bool on) {
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) {
    engine::Log::Error("Driver: GameManager is not initialized, the speed-quest objects stay as they are");
    return;
  }
  // Empty entries in the list are passed over without a message, and the remaining objects are
  // still switched.
  for (const auto& object : manager->speedQuest)
    if (engine::SceneObject* target = object.Get()) target->SetActive(on);
}

void Driver::OnLeaveTrigger(engine::Collider& other) {
  if (!other.GetSceneObject().HasTag(HandleTriggerTag)) return;
  auto* descriptor = other.Get<VehicleComponents>();
  // No error line here: the stay callback already reports a trigger without a descriptor.
  if (!descriptor) return;
  if (Controllers* hub = Controllers::Instance.Get())
    hub->EnableGetInButton(descriptor->DriveableCategory, false, IsRewardedVehicle);
  else engine::Log::Error("Driver: Controllers is not initialized");
}

void Driver::BtnRespawnBike() {
  packages::BikeController* bike = BikeDrive.Get();
  if (!bike) {
    engine::Log::Error("Driver.BtnRespawnBike: no bike (BikeDrive is missing)");
    return;
  }
  engine::SceneObject& object = bike->GetSceneObject();
  object.SetActive(false);
  engine::Transform& transform = object.GetTransform();
  // The pose is set while the object is inactive, so the bike comes back already in its new place.
  // A bike at (4, 0.5, 7) returns at (4, 2.5, 7); the identity rotation drops its heading along
  // with any tilt.
  transform.SetPose(transform.GetPosition() + engine::Vectors::Up * 2.0f, engine::IdentityRotation());
  object.SetActive(true);
}

// --- shared by the sequences ---------------------------------------------------------------

void Driver::Switch(const engine::Ref<engine::SceneObject>& object, bool on, const char* what) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(on);
  else engine::Log::Error(std::string("Driver: ") + what + " is missing");
}

void Driver::Siren(bool on) {
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySiren(on);
  else engine::Log::Error("Driver: SoundManager is not initialized, the siren is not switched");
}

void Driver::FailQuest(Controllers& hub, Quest& quest, bool hideStatsFirst) {
  // Kept as a lambda because the display has to go either before or after GameOver, depending on
  // the caller. Missing objects are skipped, so they cannot keep the level from ending.
  auto hideStats = [&hub] {
    if (engine::SceneObject* stats = hub.StatsObject.Get()) stats->SetActive(false);
    if (engine::SceneObject* bar = hub.TimeBar.Get()) bar->SetActive(false);
  };
  // The quest is closed with its Failed event before the level ends, whichever order is chosen for
  // the display.
  quest.SetActive(false, AnalyticEventType::Failed);
  if (hideStatsFirst) hideStats();
  if (GameManager* manager = GameManager::Instance.Get()) manager->GameOver();
  else engine::Log::Error("Driver: GameManager is not initialized, the level does not end");
  if (!hideStatsFirst) hideStats();
}

void Driver::FailCurrentQuestIfActive(Controllers& hub, bool hideStatsFirst) {
  // With no quest running, leaving a vehicle costs nothing. This test has to come first because
  // CurrentQuest keeps the index of the last quest after it has ended.
  if (!Controllers::IsQuestActive) return;
  const int index = Controllers::CurrentQuest;
  if (index < 0 || index >= static_cast<int>(hub.Quests.size())) {
    engine::Log::Error("Driver: no quest at index " + std::to_string(index) + " to fail");
    return;
  }
  FailQuest(hub, hub.Quests[index], hideStatsFirst);
  // Comes after the failure and is optional: a level without quest targets simply has nothing to
  // enable.
  if (QuestObjects* targets = QuestObjects::Current()) targets->EnableAllObjects();
}

// True means that a step was made, not that he has arrived; Reached answers that. False means the
// point is missing and he has not moved.
bool Driver::MoveAndTurnTowards(const engine::Ref<engine::SceneObject>& point, const char* what) {
  engine::SceneObject* target = point.Get();
  if (!target) {
    engine::Log::Error(std::string("Driver: ") + what + " of the vehicle is missing");
    return false;
  }
  const float dt = engine::Time::FrameSeconds();
  engine::Transform& officer = GetTransform();
  const engine::Transform& goal = target->GetTransform();
  officer.SetPosition(engine::MoveTowards(officer.GetPosition(), goal.GetPosition(), kMoveSpeed * dt));
  officer.SetRotation(TurnTowards(officer.GetRotation(), goal.GetRotation(), kTurnSpeed * dt));
  return true;
}

bool Driver::Reached(const engine::Ref<engine::SceneObject>& point) const {
  const engine::SceneObject* target = point.Get();
  // A missing point never counts as reached, so a vehicle without one is not mistaken for a
  // finished approach.
  if (!target) return false;
  const engine::Transform& officer = GetTransform();
  const engine::Vec3 offset = officer.GetPosition() - target->GetTransform().GetPosition();
  // The squared distance avoids a root: 1e-10 stands for 0.00001 units. Such a tight limit can be
  // met because MoveTowards and TurnTowards land on the goal instead of stopping near it.
  return glm::dot(offset, offset) < 1e-10f &&
         engine::Dot(officer.GetRotation(), target->GetTransform().GetRotation()) > 0.999999f;
}

void Driver::TurnDoor(float degrees, float rate) {
  engine::SceneObject* hinge = door.Get();
  if (!hinge) {
    engine::Log::Error("Driver: the door of the vehicle is missing");
    return;
  }
  engine::Transform& transform = hinge->GetTransform();
  // The angle is an absolute target in the door's local space, not an amount to add, so repeating
  // the call with the same angle holds the door there.
  const engine::Quat wanted = glm::angleAxis(glm::radians(degrees), engine::Vectors::Up);
  // One call turns by at most rate times the frame time: a rate of 100 in a 0.02 second frame
  // gives 2 degrees, so opening the door takes repeated calls.
  transform.SetLocalRotation(TurnTowards(transform.GetLocalRotation(), wanted, rate * engine::Time::FrameSeconds()));
}

float Driver::StateTime() const {
  engine::Animator* animator = m_Animator.Get();
  if (!animator) {
    engine::Log::Error("Driver: m_Animator is missing");
    // The same value as for a state that has only just begun, so a missing animator does not look
    // like a finished animation.
    return 0.0f;
  }
  return animator->GetCurrentStateInfo(0).normalizedTime;
}

void Driver::RestartState() {
  engine::Animator* animator = m_Animator.Get();
  if (!animator) {
    engine::Log::Error("Driver: m_Animator is missing");
    return;
  }
  // Replays the state that is already current on the base layer, by its own name and from time
  // zero, so StateTime counts from the start again.
  animator->Play(animator->GetCurrentStateInfo(0).name, 0, 0.0f);
}

void Driver::ReturnToFootParent() {
  engine::SceneObject* root = ThirdPersonComponents.ThirdPersonRootObject.Get();
  // Without a root object he is left with no parent, which still detaches him from the vehicle.
  GetTransform().SetParent(root ? &root->GetTransform() : nullptr, true);
}

void Driver::StandUpright() {
  // Only the heading survives: angles of (12, 90, -5) become (0, 90, 0), which removes the tilt he
  // may have taken over from the vehicle.
  const float heading = GetTransform().GetEulerAngles().y;
  GetTransform().SetRotation(engine::FromEuler({0.0f, heading, 0.0f}));
}

void Driver::Describe(engine::TypeBuilder<Driver>& t) {
  // Only the setup fields and the two button operations are listed. The sequence flags, statuses
  // and vehicle parts stay out because boarding fills them while the level runs.
  t.Field("m_Animator", &Driver::m_Animator);
  t.Field("ThirdPersonComponents", &Driver::ThirdPersonComponents);
  t.Field("ThirdPersonController", &Driver::ThirdPersonController);
  t.Field("BikeDrive", &Driver::BikeDrive);
  t.Field("BikeRiderController", &Driver::BikeRiderController);
  t.Field("RiderAnimation", &Driver::RiderAnimation);
  t.Field("Pelvis", &Driver::Pelvis);
  t.Field("GetInParticles", &Driver::GetInParticles);
  t.Field("PoliceLights", &Driver::PoliceLights);
  t.Field("inTank", &Driver::inTank);
  t.Field("currentTank", &Driver::currentTank);
  t.Operation("BtnRespawnBike", &Driver::BtnRespawnBike);
  t.Operation("BtnResetVehicle", &Driver::BtnResetVehicle);
}
ENGINE_REGISTER_COMPONENT(Driver)

}  // namespace game
