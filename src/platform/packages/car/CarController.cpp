#include "platform/packages/car/CarController.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/WheelVehicle.h"

namespace packages {

void CarController::StartEngine() { engineRunning = true; }
void CarController::KillEngine() { engineRunning = false; }
float CarController::GetSpeed() const { return 0.0f; }
void CarController::SetControls(float throttle, float steering, bool brake) {
  throttle_ = throttle;
  steering_ = steering;
  brake_ = brake;
}
void CarController::Awake() {}
void CarController::OnDisable() {}
void CarController::FixedUpdate() {}
bool CarController::TakesInput() const { return false; }
void CarController::ReadInput() {}
void CarController::Apply(engine::WheelVehicle&, float) { (void)steerAngle_; }

void CarController::Describe(engine::TypeBuilder<CarController>& t) {
  t.Field("engineRunning", &CarController::engineRunning);
  t.Operation("StartEngine", &CarController::StartEngine);
  t.Operation("KillEngine", &CarController::KillEngine);
}
ENGINE_REGISTER_COMPONENT(CarController)

}  // namespace packages
