#include "platform/packages/bike/BikeController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/WheelVehicle.h"
#include "platform/packages/bike/BikeSound.h"

namespace packages {

engine::Routine BikeController::EnableBike(bool enable) { return EnableRoutine(this, enable); }
engine::Routine BikeController::EnableRoutine(engine::Ref<BikeController> bike, bool enable) {
  if (bike) bike->SetEnabled(enable);
  co_return;
}
float BikeController::GetSpeed() const { return 0.0f; }
float BikeController::GetLean() const { return 0.0f; }
void BikeController::Awake() {}
void BikeController::OnEnable() {}
void BikeController::OnDisable() {}
void BikeController::FixedUpdate() {}
void BikeController::Park(bool) {}
void BikeController::Drive(engine::WheelVehicle&, float) { (void)steerAngle_; }
void BikeController::Stabilise(float) {}

void BikeController::Describe(engine::TypeBuilder<BikeController>& t) {
  t.Field("rider", &BikeController::rider);
  t.Field("bikeSound", &BikeController::bikeSound);
}
ENGINE_REGISTER_COMPONENT(BikeController)

}  // namespace packages
