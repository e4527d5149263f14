#include "platform/packages/character/ThirdPersonUserControl.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void ThirdPersonUserControl::Update() {}
void ThirdPersonUserControl::OnDisable() {}
void ThirdPersonUserControl::Describe(engine::TypeBuilder<ThirdPersonUserControl>& t) {
  t.Field("cam", &ThirdPersonUserControl::cam);
}
ENGINE_REGISTER_COMPONENT(ThirdPersonUserControl)

}  // namespace packages
