#include "platform/packages/car/CarControls.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/packages/car/PedalButton.h"

namespace packages {

CarControls* CarControls::Active() { return nullptr; }
bool CarControls::ThrottlePressed() const { return false; }
bool CarControls::BrakePressed() const { return false; }
void CarControls::OnEnable() {}
void CarControls::Describe(engine::TypeBuilder<CarControls>& t) {
  t.Field("throttlePedal", &CarControls::throttlePedal);
  t.Field("brakePedal", &CarControls::brakePedal);
}
ENGINE_REGISTER_COMPONENT(CarControls)

}  // namespace packages
