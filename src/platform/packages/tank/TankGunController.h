#pragma once
// The tank's turret and gun, on the tank's root object: while enabled, "Mouse X" turns the
// turret and "Mouse Y" raises and lowers the barrel. The enabled one is the package's
// singleton.
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class TankGunController : public engine::Behaviour {
 public:
  /// The last gun controller created or switched on.
  static inline engine::Ref<TankGunController> Instance;

  /// Turret (turns about its local up axis) and barrel (pitches about its local right axis).
  engine::Ref<engine::SceneObject> turret;
  engine::Ref<engine::SceneObject> barrel;
  /// The object carrying the TankCamera and WallClipProtection; empty means the
  /// TankCamera singleton's object.
  engine::Ref<engine::SceneObject> tankCamera;
  float turretSpeed = 60.0f;
  float barrelSpeed = 30.0f;
  float minBarrelPitch = -8.0f;
  float maxBarrelPitch = 20.0f;

  /// The tank camera object (see `tankCamera`), or nullptr with an error line.
  engine::SceneObject* GetTankCamera() const;
  float TurretYaw() const { return yaw_; }
  float BarrelPitch() const { return pitch_; }

  void OnCreate() override { Instance = this; }
  void OnEnable() override { Instance = this; }
  void Update() override;
  static void Describe(engine::TypeBuilder<TankGunController>& t);

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace packages
