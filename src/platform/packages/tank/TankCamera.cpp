#include "platform/packages/tank/TankCamera.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void TankCamera::SetTarget(engine::GameObject* tank) { target = tank; }
void TankCamera::LateUpdate() {}
void TankCamera::Describe(engine::TypeBuilder<TankCamera>& t) {
  t.Field("target", &TankCamera::target);
  t.Field("currentTank", &TankCamera::currentTank);
}
ENGINE_REGISTER_COMPONENT(TankCamera)

}  // namespace packages
