/*
 * Turns the player's input into wheel controls once per physics step. OnPhysicsStep gathers axes,
 * keys and pedals into a DriveInput and hands it to DriveWheels, which moves steering_ gradually
 * from step to step. A car at rest whose input has not changed skips that work.
 */
#include "platform/packages/car/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/car/CarControls.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/car/CarSettings.h"
#include "platform/packages/input/OnScreenInput.h"

namespace packages {

void CarController::StartEngine() { engineRunning = true; }

void CarController::KillEngine() { engineRunning = false; }

float CarController::GetSpeed() const {
  const auto* wheels = Get<engine::WheelVehicle>();
  return wheels ? std::abs(wheels->GetSpeedKmh()) : 0.0f;
}

void CarController::OnCreate() {
  if (!Get<engine::WheelVehicle>())
    engine::Log::Error("CarController on \"" + GetTransform().Path() + "\" needs a WheelVehicle on the same object");
}

void CarController::OnDisable() {
  if (auto* wheels = Get<engine::WheelVehicle>()) wheels->SetEngineForce(0.0f);
}

bool CarController::TakesInput() const {
  return engineRunning && CarSceneManager::Current().GetPlayerVehicle() == this;
}

void CarController::OnPhysicsStep() {
  auto* wheels = wheels_.Get(*this);
  if (!wheels) return;  // reported once in OnCreate
  // TakesInput also requires a running engine, so with the engine off this handbrake stays on. A
  // running car that is not the player's gets neither throttle nor handbrake and coasts.
  DriveInput input{.handbrake = !engineRunning};
  if (TakesInput()) {
    input.throttle = OnScreenInput::GetAxis("Vertical");
    input.steering = OnScreenInput::GetAxis("Horizontal");
    input.handbrake = OnScreenInput::GetKey("Space");
    const CarControls* pedals = CarSettings::Current().onScreenControls ? CarControls::Active() : nullptr;
    if (pedals && pedals->ThrottlePressed()) input.throttle = 1.0f;
    // Checked after the throttle pedal, so the brake wins when both are held. DriveWheels brakes
    // on -1 above 2 km/h forward and reverses below that.
    if (pedals && pedals->BrakePressed()) input.throttle = -1.0f;
  }
  if (restingInput_ == input && wheels->IsResting()) return;
  DriveWheels(*wheels, tuning, input, steering_, engine::Time::FrameSeconds());
  // Steering may still be turning while the car rests: at 0.3 s to full lock, a 0.02 s step covers
  // about 0.07. DriveWheels clamps its input, so the comparison clamps too; a raw 1.5 would never
  // match.
  const bool settled = steering_ == std::clamp(input.steering, -1.0f, 1.0f);
  restingInput_ = settled && wheels->IsResting() ? std::optional(input) : std::nullopt;
}

void CarController::Describe(engine::TypeBuilder<CarController>& t) {
  t.Field("tuning", &CarController::tuning);
  t.Field("engineRunning", &CarController::engineRunning);
  t.Operation("StartEngine", &CarController::StartEngine);
  t.Operation("KillEngine", &CarController::KillEngine);
}
ENGINE_REGISTER_COMPONENT(CarController)

}  // namespace packages
