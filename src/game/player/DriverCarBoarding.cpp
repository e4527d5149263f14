// The car, helicopter and tank sequence: walk to the door, open it, climb in, pull it shut,
// drive until asked to leave, climb out and close it. Each phase ends when the officer's
// current animation state has played through.
#include <vector>

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/missions/QuestObjects.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/car/CarCamera.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/helicopter/HelicopterControlPanel.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/input/OnScreenInput.h"
#include "platform/packages/tank/TankCamera.h"
#include "platform/packages/tank/TankController.h"
#include "platform/packages/tank/TankGunController.h"
#include "platform/packages/tank/WallClipProtection.h"

namespace game {

namespace {

// Carries the officer through boarding, driving and leaving a car, helicopter or tank, one step
// per GetinCar() call. playerCarStatus selects the phase and Vehicle selects what the phase means
// for the kind being boarded; AdvanceCar() makes the steps from OpenDoor to CloseDoor. Once he
// sits, Seat() starts the vehicle, RequestLeave() hides its controls and begins the exit, and
// Leave() shuts it down during CloseDoor. Seat() and Leave() are called repeatedly in their phases
// and rely on IsCarMounted, shared by car and tank, and IsHelicopterMounted to do their work once
// per ride.
constexpr float kDoorOpen = 45.0f;
constexpr float kDoorOpenFromOutside = 300.0f;  // degrees per second
constexpr float kDoorSwing = 250.0f;            // opening from inside and every closing
// Multiplied by the frame time where it is used: a frame of 0.02 s gives a step of 500 * 0.02 =
// 10.
constexpr float kSeatTurn = 500.0f;

const std::string kCarStatus = "CarStatus";
const std::string kDriveCar = "DriveCar";
const std::string kDriveCarState = "Drive Car";
const std::string kTankParticlesTag = "TankParticles";

// Positions in the hub's per-kind list; index 1 is the bike's and is used by the bike sequence.
constexpr int kCarIndex = 0;
constexpr int kHelicopterIndex = 2;
constexpr int kTankIndex = 3;

/// The per-kind objects, or nullptr (one error line).
ControllerObjects* Objects(Controllers& hub, int kindIndex) { return hub.ControllerOf(kindIndex); }

// A missing camera object and a camera without the component both end in the same error line and
// nullptr, so callers need just one test.
template <class T>
T* CameraOf(ControllerObjects& objects, const char* type) {
  engine::SceneObject* camera = objects.Camera.Get();
  T* component = camera ? camera->Get<T>() : nullptr;
  if (!component) engine::Log::Error(std::string("Driver: the vehicle camera has no ") + type);
  return component;
}

/// The rotor sound of the scene's helicopter control panel, or nullptr (one error line).
engine::AudioSource* RotorSound() {
  packages::HelicopterControlPanel* panel = packages::HelicopterControlPanel::Instance.Get();
  engine::AudioSource* sound = panel ? panel->HelicopterSound.Get() : nullptr;
  if (!sound) engine::Log::Error("Driver: the helicopter control panel or its HelicopterSound is missing");
  return sound;
}

/// The tank camera object of the gun-controller singleton, or nullptr (one error line).
engine::SceneObject* GunTankCamera() {
  packages::TankGunController* gun = packages::TankGunController::Instance.Get();
  if (!gun) {
    engine::Log::Error("Driver: no tank gun controller in the scene");
    return nullptr;
  }
  return gun->GetTankCamera();
}

template <class T>
void EnableOn(engine::SceneObject* object, bool on) {
  // A null object is passed over silently, so a caller can hand on a lookup result without testing
  // it first.
  if (!object) return;
  if (T* component = object->Get<T>()) component->SetEnabled(on);
  else engine::Log::Error("Driver: " + object->GetName() + " lacks a component the tank needs");
}

/// Every object of the loaded scenes with `tag`, inactive ones included (those are the ones to switch on).
std::vector<engine::SceneObject*> AllWithTag(const std::string& tag) {
  std::vector<engine::SceneObject*> found;
  // The matches are gathered before anything is switched, so SetActive() calls made by the caller
  // do not run while the world's object list is being walked.
  for (const auto& object : engine::World::Current().Objects())
    if (object->GetScene() != engine::World::kStagingScene && !object->IsBeingDestroyed() && object->HasTag(tag))
      found.push_back(object.get());
  return found;
}

/// Switches the quest-target holder's sixth child, which stays hidden while the officer is in
/// a tank; a holder with fewer children has no such target.
void SwitchSixthQuestChild(bool active) {
  QuestObjects* targets = QuestObjects::Current();
  engine::Transform* holder = targets ? &targets->GetTransform() : nullptr;
  // GetChild() counts from 0, so child 5 is the sixth and needs a count of at least 6; without a
  // QuestObjects nothing happens.
  if (holder && holder->ChildCount() > 5) holder->GetChild(5)->GetSceneObject().SetActive(active);
}

}  // namespace

// The animator's CarStatus, the state time and playerCarStatus change together here, since the
// phases in GetinCar() are timed by StateTime() and would otherwise be judged by the previous
// phase's time. A missing animator does not stop the phase from changing.
void Driver::AdvanceCar(PlayerCarStatus next) {
  if (engine::Animator* animator = m_Animator.Get()) animator->SetFloat(kCarStatus, static_cast<float>(next));
  RestartState();
  playerCarStatus = next;
}

void Driver::SwitchTankCamera(bool on) {
  packages::TankCamera* singleton = packages::TankCamera::Instance.Get();
  if (!singleton) {
    engine::Log::Error("Driver: no tank camera in the scene");
    return;
  }
  // The switch acts on the first child of the singleton's first child, not on the singleton's own
  // object.
  engine::Transform* first = singleton->GetTransform().GetChild(0);
  if (engine::Transform* inner = first ? first->GetChild(0) : nullptr) inner->GetSceneObject().SetActive(on);
}

// Called on every Idle step that finds a seat, so the camera is switched on and aimed while the
// officer is still walking. An empty vehicle reference gives an error line and leaves the camera's
// target unchanged; a hub without an entry for the kind ends the call.
void Driver::SwitchVehicleCamera(Controllers& hub) {
  switch (Vehicle) {
    case DriveableCategory::Tank: {
      ControllerObjects* objects = Objects(hub, kTankIndex);
      if (!objects) return;
      Switch(objects->Camera, true, "the tank camera");
      if (auto* camera = CameraOf<packages::TankCamera>(*objects, "TankCamera")) {
        if (packages::TankController* tank = Tank.Get()) camera->SetTarget(&tank->GetSceneObject());
        else engine::Log::Error("Driver: TankComponents.Tank is missing");
      }
      SwitchTankCamera(true);
      break;
    }
    case DriveableCategory::Helicopter: {
      ControllerObjects* objects = Objects(hub, kHelicopterIndex);
      if (!objects) return;
      if (auto* rig = CameraOf<packages::FollowCameraRig>(*objects, "FollowCameraRig")) {
        if (packages::HelicopterController* helicopter = Helicopter.Get()) rig->SetTarget(&helicopter->GetSceneObject());
        else engine::Log::Error("Driver: HelicopterComponents.Helicopter is missing");
      }
      Switch(objects->Camera, true, "the helicopter camera");
      break;
    }
    case DriveableCategory::Car: {
      ControllerObjects* objects = Objects(hub, kCarIndex);
      if (!objects) return;
      Switch(objects->Camera, true, "the car camera");
      if (auto* camera = CameraOf<packages::CarCamera>(*objects, "CarCamera")) {
        if (packages::CarController* car = CarTarget.Get()) camera->SetTarget(&car->GetSceneObject());
        else engine::Log::Error("Driver: CarComponents.Car is missing");
      }
      break;
    }
    case DriveableCategory::Bike:
    case DriveableCategory::None:
      break;
  }
}

// Each call runs one phase. The time tests inside a phase go from the latest window to the
// earliest, so the first one that holds is the right one.
void Driver::GetinCar() {
  Controllers* hub = Controllers::Instance.Get();
  if (!hub) {
    engine::Log::Error("Driver: Controllers is not initialized");
    return;
  }
  switch (playerCarStatus) {
    case PlayerCarStatus::Idle: {
      engine::SceneObject* seat = sitPoint.Get();
      if (!seat) {
        engine::Log::Error("Driver: the seat of the vehicle is missing");
        return;
      }
      // He is put under the seat already during the walk: inCar turns his local rotation to
      // identity, which lines him up with the seat only while it is his parent.
      // ReturnToFootParent() is called in CloseDoor.
      GetTransform().SetParent(&seat->GetTransform(), true);
      SwitchVehicleCamera(*hub);
      Switch(ThirdPersonComponents.Camera, false, "ThirdPersonComponents.Camera");
      if (!MoveAndTurnTowards(handleTrigger, "the boarding point")) return;
      if (Reached(handleTrigger)) {
        RestartState();
        // This step is written out instead of using AdvanceCar(), because the DriveCar flag and
        // the animation state have to be started too.
        if (engine::Animator* animator = m_Animator.Get()) {
          animator->SetFloat(kCarStatus, static_cast<float>(PlayerCarStatus::OpenDoor));
          animator->SetBool(kDriveCar, true);
          animator->Play(kDriveCarState, 0);
        }
        playerCarStatus = PlayerCarStatus::OpenDoor;
      }
      break;
    }
    case PlayerCarStatus::OpenDoor:
      // The door starts to move after 0.6; at 300 degrees per second the swing to 45 takes 45 /
      // 300 = 0.15 s.
      if (StateTime() >= 1.0f) AdvanceCar(PlayerCarStatus::inCar);
      else if (StateTime() > 0.6f) TurnDoor(kDoorOpen, kDoorOpenFromOutside);
      break;
    case PlayerCarStatus::inCar:
      if (StateTime() >= 1.0f) {
        AdvanceCar(PlayerCarStatus::RollDoor);
      } else if (StateTime() > 0.3f) {
        MoveAndTurnTowards(sitPoint, "the seat");
      } else {
        // Up to 0.3 he is turned to the seat's direction, and the rest of the phase moves him onto
        // it.
        engine::Transform& officer = GetTransform();
        officer.SetLocalRotation(TurnTowards(officer.GetLocalRotation(), engine::IdentityRotation(),
                                             kSeatTurn * engine::Time::FrameSeconds()));
      }
      break;
    case PlayerCarStatus::RollDoor:
      if (StateTime() >= 1.0f) AdvanceCar(PlayerCarStatus::Sit);
      else if (StateTime() > 0.5f) TurnDoor(0.0f, kDoorSwing);
      break;
    case PlayerCarStatus::Sit:
      if (StateTime() < 1.0f) return;
      Seat(*hub);
      // DismountCar does the same as a key press; RequestLeave() clears it so that one request
      // ends one ride.
      if (packages::OnScreenInput::GetKeyDown(packages::OnScreenInput::GetInKey) || hub->DismountCar) RequestLeave(*hub);
      break;
    case PlayerCarStatus::OutCar:
      // At 0.2 the door is opening, at 0.5 he is moving back to the boarding point, at 1.0 the
      // phase ends.
      if (StateTime() >= 1.0f) AdvanceCar(PlayerCarStatus::CloseDoor);
      else if (StateTime() > 0.3f) MoveAndTurnTowards(handleTrigger, "the boarding point");
      else if (StateTime() > 0.1f) TurnDoor(kDoorOpen, kDoorSwing);
      break;
    case PlayerCarStatus::CloseDoor:
      // The door is turned shut between 0.2 and 0.5. After that he is taken out from under the
      // seat and the status returns to Idle; Leave() below still works on that last call, as it
      // looks at Vehicle and the mounted flags, not at the status.
      if (StateTime() > 0.5f) {
        gettingOnCar = false;
        ReturnToFootParent();
        StandUpright();
        playerCarStatus = PlayerCarStatus::Idle;
      } else if (StateTime() > 0.2f) {
        TurnDoor(0.0f, kDoorSwing);
        if (engine::Animator* animator = m_Animator.Get()) animator->SetBool(kDriveCar, false);
      }
      // These run on every CloseDoor call, so the on-foot camera and canvas are back from the
      // phase's first step, before the door has closed.
      ThirdPersonComponents.SetActive(true);
      Switch(ThirdPersonComponents.Canvas, true, "ThirdPersonComponents.Canvas");
      Switch(ThirdPersonComponents.Camera, true, "ThirdPersonComponents.Camera");
      Leave(*hub);
      break;
  }
}

void Driver::Seat(Controllers& hub) {
  switch (Vehicle) {
    case DriveableCategory::Car: {
      // Later calls of the same ride stop here, so the engine is started and the siren switched on
      // once; Leave() clears the flag.
      if (IsCarMounted) return;
      IsCarMounted = true;
      packages::CarController* car = CarTarget.Get();
      if (car) car->StartEngine();
      else engine::Log::Error("Driver: CarComponents.Car is missing, no engine to start");
      packages::CarSceneManager::Current().RegisterPlayerVehicle(car);
      if (ControllerObjects* objects = Objects(hub, kCarIndex))
        Switch(objects->ControllerCanvas, true, "the car controls");
      SwitchPoliceLights(true);
      Siren(true);
      break;
    }
    case DriveableCategory::Tank: {
      if (IsCarMounted) return;
      SwitchSixthQuestChild(false);
      // The gun that takes input is the boarded tank's: the last tank the officer touched
      // may be another one, and a scene without the contact trigger leaves none.
      if (packages::TankController* tank = Tank.Get()) currentTank = &tank->GetSceneObject();
      // If Tank is empty, currentTank keeps what it held before and that tank's gun is used.
      if (engine::SceneObject* gunTank = currentTank.Get()) EnableOn<packages::TankGunController>(gunTank, true);
      else engine::Log::Error("Driver: currentTank is missing, no turret to switch on");
      inTank = true;
      IsCarMounted = true;
      if (packages::TankController* tank = Tank.Get()) tank->StartEngine();
      else engine::Log::Error("Driver: TankComponents.Tank is missing, no engine to start");
      if (ControllerObjects* objects = Objects(hub, kTankIndex))
        Switch(objects->ControllerCanvas, true, "the tank controls");
      SwitchPoliceLights(true);
      engine::SceneObject* tankCamera = GunTankCamera();
      EnableOn<packages::TankCamera>(tankCamera, true);
      if (packages::TankCamera* singleton = packages::TankCamera::Instance.Get()) {
        // Picks the tagged hull whose parent carries an enabled gun. This has to follow the
        // EnableOn call above, which switches the boarded tank's gun on; with several enabled guns
        // the last hull in the list is kept.
        for (engine::SceneObject* hull : engine::SceneObject::ObjectsTagged(Constants::PlayerTankTag)) {
          engine::Transform* parent = hull->GetTransform().GetParent();
          auto* gun = parent ? parent->GetSceneObject().Get<packages::TankGunController>() : nullptr;
          if (gun && gun->IsEnabled()) singleton->currentTank = hull;
        }
      } else {
        engine::Log::Error("Driver: no tank camera in the scene");
      }
      EnableOn<packages::WallClipProtection>(tankCamera, true);
      break;
    }
    case DriveableCategory::Helicopter: {
      if (IsHelicopterMounted) return;
      if (ControllerObjects* objects = Objects(hub, kHelicopterIndex))
        Switch(objects->ControllerCanvas, true, "the helicopter controls");
      // only the level made for it runs the ring run: in another level the flight is free
      const bool ringRun = hub.HelicopterQuest.CanStart();
      if (ringRun) {
        // Has to come before SetActive(): Quest reports the Started event under
        // Controllers::CurrentLog, not under its own AnalyticLog.
        Controllers::CurrentLog = hub.HelicopterQuest.AnalyticLog;
        hub.HelicopterQuest.SetActive(true, AnalyticEventType::Started);
      }
      if (packages::HelicopterController* helicopter = Helicopter.Get()) helicopter->SetEnabled(true);
      else engine::Log::Error("Driver: HelicopterComponents.Helicopter is missing");
      IsHelicopterMounted = true;
      Switch(HelicopterArrow, true, "HelicopterComponents.Arrow");
      if (engine::AudioSource* rotor = RotorSound()) rotor->Play();
      // a ring-run level has no targets on the ground to hide
      if (QuestObjects* targets = ringRun ? QuestObjects::Instance.Get() : nullptr) targets->DisableAllObjects();
      break;
    }
    case DriveableCategory::Bike:
    case DriveableCategory::None:
      break;
  }
}

// Starts the exit only: the controls go, but the mounted flags stay set, because Leave() needs
// them in CloseDoor to know there is something to shut down.
void Driver::RequestLeave(Controllers& hub) {
  hub.DismountCar = false;
  // Stays -1 for Bike and None, and then no hub entry is looked up.
  int index = -1;
  switch (Vehicle) {
    case DriveableCategory::Tank:
      for (engine::SceneObject* particles : AllWithTag(kTankParticlesTag)) particles->SetActive(true);
      index = kTankIndex;
      break;
    case DriveableCategory::Helicopter:
      index = kHelicopterIndex;
      break;
    case DriveableCategory::Car:
      index = kCarIndex;
      break;
    case DriveableCategory::Bike:
    case DriveableCategory::None:
      break;
  }
  if (ControllerObjects* objects = index >= 0 ? Objects(hub, index) : nullptr)
    Switch(objects->ControllerCanvas, false, "the vehicle controls");
  AdvanceCar(PlayerCarStatus::OutCar);
}

// Undoes Seat() for the same kind. Each vehicle branch returns at once if its mounted flag is
// clear, so calls after the first in CloseDoor change nothing, and neither does a Leave() without
// a Seat().
void Driver::Leave(Controllers& hub) {
  switch (Vehicle) {
    case DriveableCategory::Car: {
      if (!IsCarMounted) return;
      IsCarMounted = false;
      if (ControllerObjects* objects = Objects(hub, kCarIndex)) Switch(objects->Camera, false, "the car camera");
      if (packages::CarController* car = CarTarget.Get()) car->KillEngine();
      else engine::Log::Error("Driver: CarComponents.Car is missing, no engine to stop");
      Switch(GetInParticles, true, "GetInParticles");
      SwitchPoliceLights(false);
      Siren(false);
      FailCurrentQuestIfActive(hub, true);
      break;
    }
    case DriveableCategory::Helicopter: {
      if (!IsHelicopterMounted) return;
      if (packages::HelicopterController* helicopter = Helicopter.Get()) helicopter->SetEnabled(false);
      IsHelicopterMounted = false;
      Switch(HelicopterArrow, false, "HelicopterComponents.Arrow");
      if (Controllers::IsQuestActive) FailQuest(hub, hub.HelicopterQuest, true);
      if (QuestObjects* targets = QuestObjects::Instance.Get()) targets->EnableAllObjects();
      if (ControllerObjects* objects = Objects(hub, kHelicopterIndex))
        Switch(objects->Camera, false, "the helicopter camera");
      if (engine::AudioSource* rotor = RotorSound()) rotor->Stop();
      Switch(GetInParticles, true, "GetInParticles");
      break;
    }
    case DriveableCategory::Tank: {
      if (!IsCarMounted) return;
      inTank = false;
      SwitchSixthQuestChild(true);
      if (packages::TankGunController* gun = packages::TankGunController::Instance.Get()) gun->SetEnabled(false);
      IsCarMounted = false;
      if (ControllerObjects* objects = Objects(hub, kTankIndex)) Switch(objects->Camera, false, "the tank camera");
      if (packages::TankController* tank = Tank.Get(); tank && tank->engineRunning) tank->engineRunning = false;
      Switch(GetInParticles, true, "GetInParticles");
      SwitchPoliceLights(false);
      Siren(false);
      FailCurrentQuestIfActive(hub, true);
      SwitchSpeedQuest(true);
      SwitchTankCamera(false);
      // Looked up once for both calls below; if it is null, both do nothing.
      engine::SceneObject* tankCamera = GunTankCamera();
      EnableOn<packages::TankCamera>(tankCamera, false);
      EnableOn<packages::WallClipProtection>(tankCamera, false);
      break;
    }
    case DriveableCategory::Bike:
    case DriveableCategory::None:
      break;
  }
}

}  // namespace game
