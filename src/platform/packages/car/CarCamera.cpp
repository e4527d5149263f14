#include "platform/packages/car/CarCamera.h"

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

namespace packages {

void CarCamera::SetTarget(engine::SceneObject* car) {
  target = car;
  if (car) ChaseStep(GetTransform(), *car, car->GetTransform().Forward(), chase, kChaseSnap);
}

void CarCamera::OnAfterFrame() {
  engine::SceneObject* car = target.Get();
  if (!car) return;
  ChaseStep(GetTransform(), *car, car->GetTransform().Forward(), chase, engine::Time::FrameSeconds());
}

void CarCamera::Describe(engine::TypeBuilder<CarCamera>& t) {
  t.Field("target", &CarCamera::target);
  t.Field("chase", &CarCamera::chase);
}
ENGINE_REGISTER_COMPONENT(CarCamera)

}  // namespace packages
