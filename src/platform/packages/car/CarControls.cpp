/*
 * Reports the pedals' state and remembers the controls enabled last. A pedal that is not set reads
 * as released.
 */
#include "platform/packages/car/CarControls.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/packages/car/PedalButton.h"

namespace packages {

CarControls* CarControls::Active() {
  CarControls* controls = active_.Get();
  // Disabling does not clear active_, so the running check does that job; there is no fallback to
  // controls enabled earlier.
  return controls && controls->IsRunning() ? controls : nullptr;
}

bool CarControls::ThrottlePressed() const { return throttlePedal && throttlePedal->IsPressed(); }

bool CarControls::BrakePressed() const { return brakePedal && brakePedal->IsPressed(); }

void CarControls::OnEnable() { active_ = this; }

void CarControls::Describe(engine::TypeBuilder<CarControls>& t) {
  t.Field("throttlePedal", &CarControls::throttlePedal);
  t.Field("brakePedal", &CarControls::brakePedal);
}
ENGINE_REGISTER_COMPONENT(CarControls)

}  // namespace packages
