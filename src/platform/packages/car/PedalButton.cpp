/*
 * Registers Press and Release as operations, the pair that sets and clears the pedal's held state.
 */
#include "platform/packages/car/PedalButton.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace packages {

void PedalButton::Describe(engine::TypeBuilder<PedalButton>& t) {
  t.Operation("Press", &PedalButton::Press);
  t.Operation("Release", &PedalButton::Release);
}
ENGINE_REGISTER_COMPONENT(PedalButton)

}  // namespace packages
