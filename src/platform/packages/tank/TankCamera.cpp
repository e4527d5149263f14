#include "platform/packages/tank/TankCamera.h"

#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/packages/tank/TankGunController.h"

namespace packages {

namespace {

// The camera aims where the player's turret points: the turret of the gun controller on the
// current tank part (or its parent), else that part's own heading.
engine::Vec3 AimHeading(const engine::GameObject* current, const engine::GameObject& tank) {
  if (!current) return tank.GetTransform().Forward();
  auto* gun = current->GetComponentInParent<TankGunController>();
  if (gun && gun->turret) return gun->turret->GetTransform().Forward();
  return current->GetTransform().Forward();
}

}  // namespace

void TankCamera::SetTarget(engine::GameObject* tank) {
  target = tank;
  if (tank) ChaseStep(GetTransform(), *tank, AimHeading(currentTank.Get(), *tank), chase, kChaseSnap);
}

void TankCamera::LateUpdate() {
  engine::GameObject* tank = target.Get();
  if (!tank) return;
  ChaseStep(GetTransform(), *tank, AimHeading(currentTank.Get(), *tank), chase, engine::Time::DeltaTime());
}

void TankCamera::Describe(engine::TypeBuilder<TankCamera>& t) {
  t.Field("target", &TankCamera::target);
  t.Field("currentTank", &TankCamera::currentTank);
  t.Field("chase", &TankCamera::chase);
}
ENGINE_REGISTER_COMPONENT(TankCamera)

}  // namespace packages
