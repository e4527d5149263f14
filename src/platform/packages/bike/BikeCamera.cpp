#include "platform/packages/bike/BikeCamera.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void BikeCamera::LateUpdate() {}
void BikeCamera::Describe(engine::TypeBuilder<BikeCamera>& t) {
  t.Field("bikeBody", &BikeCamera::bikeBody);
  t.Field("rider", &BikeCamera::rider);
}
ENGINE_REGISTER_COMPONENT(BikeCamera)

}  // namespace packages
