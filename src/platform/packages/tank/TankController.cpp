#include "platform/packages/tank/TankController.h"

#include "platform/engine/Rigidbody.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

float TankController::GetSpeed() const { return 0.0f; }
void TankController::SetControls(float throttle, float turn) {
  throttle_ = throttle;
  turn_ = turn;
}
void TankController::FixedUpdate() {}
void TankController::Drive(engine::Rigidbody&, float) {}
void TankController::Describe(engine::TypeBuilder<TankController>& t) {
  t.Field("engineRunning", &TankController::engineRunning);
  t.Operation("StartEngine", &TankController::StartEngine);
}
ENGINE_REGISTER_COMPONENT(TankController)

}  // namespace packages
