/*
 * Accumulates mouse movement into a yaw and a pitch and writes them as the local rotations of
 * turret and barrel. The angles live here, not in the transforms, so they advance even when a part
 * is not set. TankCamera takes its heading from the turret, so turning it swings the view as well.
 */
#include "platform/packages/tank/TankGunController.h"

#include <algorithm>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/tank/TankCamera.h"

namespace packages {

engine::SceneObject* TankGunController::GetTankCamera() const {
  // A camera set on this controller wins over the scene's shared one; the error is logged on each
  // call that finds neither.
  if (engine::SceneObject* own = tankCamera.Get()) return own;
  if (TankCamera* shared = TankCamera::Instance.Get()) return &shared->GetSceneObject();
  engine::Log::Error("TankGunController on \"" + GetTransform().Path() + "\" has no tank camera");
  return nullptr;
}

void TankGunController::Update() {
  const float dt = engine::Time::FrameSeconds();
  yaw_ += engine::Input::GetAxis("Mouse X") * turretSpeed * dt;
  // Clamping the stored angle keeps movement past a limit from piling up: at the default maximum
  // of 20 degrees, the first downward movement lowers the barrel at once.
  pitch_ = std::clamp(pitch_ + engine::Input::GetAxis("Mouse Y") * barrelSpeed * dt, minBarrelPitch, maxBarrelPitch);
  if (engine::SceneObject* t = turret.Get()) t->GetTransform().SetLocalRotation(engine::FromEuler({0.0f, yaw_, 0.0f}));
  // a positive turn about the right axis points the barrel down
  if (engine::SceneObject* b = barrel.Get()) b->GetTransform().SetLocalRotation(engine::FromEuler({-pitch_, 0.0f, 0.0f}));
}

void TankGunController::Describe(engine::TypeBuilder<TankGunController>& t) {
  t.Field("turret", &TankGunController::turret);
  t.Field("barrel", &TankGunController::barrel);
  t.Field("tankCamera", &TankGunController::tankCamera);
  t.Field("turretSpeed", &TankGunController::turretSpeed);
  t.Field("barrelSpeed", &TankGunController::barrelSpeed);
  t.Field("minBarrelPitch", &TankGunController::minBarrelPitch);
  t.Field("maxBarrelPitch", &TankGunController::maxBarrelPitch);
}
ENGINE_REGISTER_COMPONENT(TankGunController)

}  // namespace packages
