// The bike sequence: walk to the mounting point, swing onto the seat, ride on the riding
// graph until the get-in key is held, swing off back to the mounting point.
#include "game/frontend/SoundManager.h"
#include "game/player/Controllers.h"
#include "game/player/Driver.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeCamera.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/bike/BikeRiderAnimation.h"
#include "platform/packages/bike/BikeSound.h"
#include "platform/packages/input/OnScreenInput.h"

namespace game {

namespace {

// Drives the officer through one bike ride as a state machine that moves on by at most one status
// per call. playerBikeStatus picks the case, and StateTime() decides when a case hands over to the
// next: Idle, GettingOn, Sit, GettingOff and back to Idle. IsBikeMounted is a latch beside it, set
// when the ride is set up and cleared when it is taken down, so those blocks run once although
// their cases are entered on many calls. The animator's BikeStatus value is written with each new
// status except on the return to Idle.
const std::string kBikeStatus = "BikeStatus";
const std::string kDriveBike = "DriveBike";
const std::string kDriveBikeState = "Drive Bike";
constexpr int kBikeIndex = 1;

}  // namespace

void Driver::GetinBike() {
  Controllers* hub = Controllers::Instance.Get();
  if (!hub) {
    engine::Log::Error("Driver: Controllers is not initialized");
    return;
  }
  ControllerObjects* objects = hub->ControllerOf(kBikeIndex);
  if (!objects) return;
  engine::Animator* animator = m_Animator.Get();
  if (!animator) {
    engine::Log::Error("Driver: m_Animator is missing");
    return;
  }
  engine::SceneObject* seat = sitPoint.Get();
  if (!seat) {
    engine::Log::Error("Driver: the seat of the bike is missing");
    return;
  }
  engine::Transform& officer = GetTransform();
  switch (playerBikeStatus) {
    case PlayerBikeStatus::Idle: {
      // Reached() is asked only once MoveAndTurnTowards() has returned true; until then the status
      // stays Idle and the next call walks on.
      if (MoveAndTurnTowards(handleTrigger, "the mounting point") && Reached(handleTrigger)) {
        RestartState();
        animator->SetFloat(kBikeStatus, static_cast<float>(PlayerBikeStatus::GettingOn));
        animator->SetBool(kDriveBike, true);
        animator->Play(kDriveBikeState, 0);
        playerBikeStatus = PlayerBikeStatus::GettingOn;
      }
      // This part runs on every Idle call, the one that starts the swing included, so the camera
      // is handed the rider's bikeBody and Pelvis anew throughout the approach.
      engine::SceneObject* camera = objects->Camera.Get();
      if (auto* follow = camera ? camera->Get<packages::BikeCamera>() : nullptr) {
        if (packages::BikeRiderAnimation* rider = RiderAnimation.Get()) follow->bikeBody = rider->bikeBody;
        follow->rider = Pelvis;
      } else {
        engine::Log::Error("Driver: the bike camera has no BikeCamera");
      }
      Switch(objects->Camera, true, "the bike camera");
      Switch(ThirdPersonComponents.Camera, false, "ThirdPersonComponents.Camera");
      break;
    }
    case PlayerBikeStatus::GettingOn:
      // Up to 0.4 the officer is not moved, from there to 1.0 he is moved to the seat, and at 1.0
      // he counts as seated: 0.3 does nothing, 0.7 moves him, 1.0 changes the status.
      if (StateTime() >= 1.0f) {
        animator->SetFloat(kBikeStatus, static_cast<float>(PlayerBikeStatus::Sit));
        RestartState();
        playerBikeStatus = PlayerBikeStatus::Sit;
      } else if (StateTime() > 0.4f) {
        MoveAndTurnTowards(sitPoint, "the seat");
      }
      break;
    case PlayerBikeStatus::Sit:
      if (!IsBikeMounted) {
        // From here the animator runs the riding graph, so the on-foot graph has to be put back
        // before the dismount state can be played.
        animator->SetGraph(BikeRiderController);
        officer.SetParent(&seat->GetTransform(), true);
        packages::BikeRiderAnimation* rider = RiderAnimation.Get();
        if (rider) rider->SetEnabled(true);
        else engine::Log::Error("Driver: RiderAnimation is missing");
        packages::BikeController* bike = BikeDrive.Get();
        if (bike) StartRoutine(bike->EnableBike(true));
        else engine::Log::Error("Driver: BikeDrive is missing, no bike to ride");
        officer.SetParent(&seat->GetTransform(), true);
        Switch(objects->ControllerCanvas, true, "the bike controls");
        // With no bike the sound pointer is null as well, so the sound is skipped without a second
        // error line.
        if (packages::BikeSound* sound = bike ? bike->bikeSound.Get() : nullptr) sound->SwitchSounds(SoundManager::CanPlaySound);
        IsBikeMounted = true;
        SwitchPoliceLights(true);
        Siren(true);
      }
      if (StateTime() >= 1.0f) {
        hub->EnableGetInButton(DriveableCategory::Bike, false, IsRewardedVehicle);
        if (!packages::OnScreenInput::GetKey(packages::OnScreenInput::GetInKey)) break;
        if (packages::BikeRiderAnimation* rider = RiderAnimation.Get()) rider->SetEnabled(false);
        Switch(objects->ControllerCanvas, false, "the bike controls");
        animator->SetGraph(ThirdPersonController);
        // Zero position and identity rotation under the seat put him exactly on the seat's own
        // pose, so the swing off starts from there wherever the ride left him.
        officer.SetParent(&seat->GetTransform(), true);
        officer.SetLocalPosition(engine::Vectors::Zero);
        officer.SetLocalRotation(engine::IdentityRotation());
        animator->SetFloat(kBikeStatus, static_cast<float>(PlayerBikeStatus::Sit));
        animator->CrossFade(kDriveBikeState, 0.0f, 0);
        animator->Play(kDriveBikeState, 0, 0.0f);
        animator->SetFloat(kBikeStatus, static_cast<float>(PlayerBikeStatus::GettingOff));
        playerBikeStatus = PlayerBikeStatus::GettingOff;
      }
      break;
    case PlayerBikeStatus::GettingOff:
      if (StateTime() > 0.8f) {
        gettingOnBike = false;
        StandUpright();
        playerBikeStatus = PlayerBikeStatus::Idle;
      } else if (StateTime() > 0.4f) {
        MoveAndTurnTowards(handleTrigger, "the mounting point");
        // The move above repeats during the whole 0.4 to 0.8 stretch; the rest is done on its
        // first call only, because the latch is cleared here.
        if (!IsBikeMounted) break;
        IsBikeMounted = false;
        ThirdPersonComponents.SetActive(true);
        Switch(ThirdPersonComponents.Camera, true, "ThirdPersonComponents.Camera");
        Switch(ThirdPersonComponents.Canvas, true, "ThirdPersonComponents.Canvas");
        if (packages::BikeController* bike = BikeDrive.Get()) StartRoutine(bike->EnableBike(false));
        Switch(objects->Camera, false, "the bike camera");
        ReturnToFootParent();
        animator->SetBool(kDriveBike, false);
        Switch(GetInParticles, true, "GetInParticles");
        SwitchPoliceLights(false);
        FailCurrentQuestIfActive(*hub, false);
        Siren(false);
      }
      break;
  }
}

}  // namespace game
