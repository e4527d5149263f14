#include "platform/packages/tank/TankCamera.h"

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/packages/tank/TankGunController.h"

namespace packages {

namespace {

// The camera aims where the player's turret points: the turret of the gun controller on the
// current tank part (or its parent), else that part's own heading.
engine::Vec3 AimHeading(const engine::SceneObject* current, const engine::SceneObject& tank) {
  if (!current) return tank.GetTransform().Forward();
  auto* gun = current->FindInParents<TankGunController>();
  if (gun && gun->turret) return gun->turret->GetTransform().Forward();
  return current->GetTransform().Forward();
}

}  // namespace

void TankCamera::SetTarget(engine::SceneObject* tank) {
  target = tank;
  if (tank) ChaseStep(GetTransform(), *tank, AimHeading(currentTank.Get(), *tank), chase, kChaseSnap);
}

void TankCamera::OnAfterFrame() {
  engine::SceneObject* tank = target.Get();
  if (!tank) return;
  ChaseStep(GetTransform(), *tank, AimHeading(currentTank.Get(), *tank), chase, engine::Time::FrameSeconds());
}

void TankCamera::Describe(engine::TypeBuilder<TankCamera>& t) {
  t.Field("target", &TankCamera::target);
  t.Field("currentTank", &TankCamera::currentTank);
  t.Field("chase", &TankCamera::chase);
}
ENGINE_REGISTER_COMPONENT(TankCamera)

}  // namespace packages
