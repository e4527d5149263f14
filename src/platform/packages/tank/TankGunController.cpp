#include "platform/packages/tank/TankGunController.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

engine::GameObject* TankGunController::GetTankCamera() const { return tankCamera.Get(); }
void TankGunController::Update() {}
void TankGunController::Describe(engine::TypeBuilder<TankGunController>& t) {
  t.Field("turret", &TankGunController::turret);
  t.Field("barrel", &TankGunController::barrel);
  t.Field("tankCamera", &TankGunController::tankCamera);
}
ENGINE_REGISTER_COMPONENT(TankGunController)

}  // namespace packages
