#include "platform/packages/bike/BikeCamera.h"

#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/packages/bike/BikeController.h"

namespace packages {

void BikeCamera::OnAfterFrame() {
  engine::SceneObject* bike = bikeBody.Get();
  if (!bike) return;
  // the rider sits higher than the bike's origin: frame him, not the wheels
  const engine::SceneObject* framed = rider.Get();
  if (const auto* controller = bike->Get<BikeController>(); !framed && controller) framed = controller->rider.Get();
  if (!framed) framed = bike;
  const engine::Vec3 look = framed->GetTransform().GetPosition() + engine::Vectors::Up * chase.lookHeight;
  ChaseStep(GetTransform(), *bike, bike->GetTransform().Forward(), chase, engine::Time::FrameSeconds(), &look);
}

void BikeCamera::Describe(engine::TypeBuilder<BikeCamera>& t) {
  t.Field("bikeBody", &BikeCamera::bikeBody);
  t.Field("rider", &BikeCamera::rider);
  t.Field("chase", &BikeCamera::chase);
}
ENGINE_REGISTER_COMPONENT(BikeCamera)

}  // namespace packages
