/*
 * Aims the chase camera once a frame: picks the object to frame, turns the bike's forward
 * direction by the player's orbit angle and passes both to ChaseStep, which moves this object's
 * transform. The position trails the bike body, while the look point sits on the framed object.
 */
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
  const float frameSeconds = engine::Time::FrameSeconds();
  // Step must run before Followed: it records whether the view is being dragged, and Followed then
  // raises the turn damping, from the default 6 to 20.
  const float orbit = orbit_.Step(orbitSpeed, recenterDelay, frameSeconds);
  const engine::Vec3 heading = glm::angleAxis(glm::radians(orbit), engine::Vectors::Up) * bike->GetTransform().Forward();
  ChaseStep(GetTransform(), *bike, heading, orbit_.Followed(chase), frameSeconds, &look);
}

void BikeCamera::Describe(engine::TypeBuilder<BikeCamera>& t) {
  t.Field("bikeBody", &BikeCamera::bikeBody);
  t.Field("rider", &BikeCamera::rider);
  t.Field("orbitSpeed", &BikeCamera::orbitSpeed);
  t.Field("recenterDelay", &BikeCamera::recenterDelay);
  t.Field("chase", &BikeCamera::chase);
}
ENGINE_REGISTER_COMPONENT(BikeCamera)

}  // namespace packages
