/*
 * Holds a camera behind a car by running ChaseStep after the frame along a heading that the drag
 * orbit swings. SetTarget clears that orbit first, so a swing made round the previous car does not
 * carry over.
 */
#include "platform/packages/car/CarCamera.h"

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

namespace packages {

void CarCamera::SetTarget(engine::SceneObject* car) {
  target = car;
  orbit_.Reset();
  // The snap constant takes the place of the frame time here.
  if (car) ChaseStep(GetTransform(), *car, car->GetTransform().Forward(), chase, kChaseSnap);
}

void CarCamera::OnAfterFrame() {
  engine::SceneObject* car = target.Get();
  if (!car) return;
  const float frameSeconds = engine::Time::FrameSeconds();
  const float orbit = orbit_.Step(orbitSpeed, recenterDelay, frameSeconds);
  // An orbit of 0 leaves the car's own forward direction.
  const engine::Vec3 heading = glm::angleAxis(glm::radians(orbit), engine::Vectors::Up) * car->GetTransform().Forward();
  ChaseStep(GetTransform(), *car, heading, orbit_.Followed(chase), frameSeconds);
}

void CarCamera::Describe(engine::TypeBuilder<CarCamera>& t) {
  t.Field("target", &CarCamera::target);
  t.Field("orbitSpeed", &CarCamera::orbitSpeed);
  t.Field("recenterDelay", &CarCamera::recenterDelay);
  t.Field("chase", &CarCamera::chase);
}
ENGINE_REGISTER_COMPONENT(CarCamera)

}  // namespace packages
