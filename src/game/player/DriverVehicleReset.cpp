#include "game/player/Driver.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/tank/TankController.h"

namespace game {

namespace {

template <class T>
engine::SceneObject* ObjectOf(const engine::Ref<T>& component) {
  T* found = component.Get();
  return found ? &found->GetSceneObject() : nullptr;
}

}  // namespace

engine::SceneObject* Driver::SeatedVehicle() const {
  if (gettingOnBike) return playerBikeStatus == PlayerBikeStatus::Sit ? ObjectOf(BikeDrive) : nullptr;
  if (!gettingOnCar || playerCarStatus != PlayerCarStatus::Sit) return nullptr;
  switch (Vehicle) {
    case DriveableCategory::Car: return ObjectOf(CarTarget);
    case DriveableCategory::Helicopter: return ObjectOf(Helicopter);
    case DriveableCategory::Tank: return ObjectOf(Tank);
    default: return nullptr;
  }
}

void Driver::BtnResetVehicle() {
  engine::SceneObject* vehicle = SeatedVehicle();
  if (!vehicle) {
    engine::Log::Error("Driver.BtnResetVehicle: he sits in no vehicle (or it is gone)");
    return;
  }
  if (gettingOnBike) {
    BtnRespawnBike();
    return;
  }
  // stuck on its side, on its roof or against a corner: back on its wheels a little higher up,
  // facing the way it faced, so that it drops onto the street and drives off
  engine::Transform& transform = vehicle->GetTransform();
  const float heading = transform.GetEulerAngles().y;
  transform.SetPose(transform.GetPosition() + engine::Vectors::Up * 2.0f, engine::FromEuler({0.0f, heading, 0.0f}));
  if (auto* body = vehicle->Get<engine::PhysicsBody>()) {
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
  }
  engine::Log::Info("Vehicle reset: " + transform.Path());
}

}  // namespace game
