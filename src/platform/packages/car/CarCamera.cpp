#include "platform/packages/car/CarCamera.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void CarCamera::SetTarget(engine::GameObject* car) { target = car; }
void CarCamera::LateUpdate() {}
void CarCamera::Describe(engine::TypeBuilder<CarCamera>& t) { t.Field("target", &CarCamera::target); }
ENGINE_REGISTER_COMPONENT(CarCamera)

}  // namespace packages
