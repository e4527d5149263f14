#include "platform/packages/helicopter/HelicopterController.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void HelicopterController::OnEnable() {}
void HelicopterController::FixedUpdate() { (void)yaw_; }
float HelicopterController::ClimbInput() const { return 0.0f; }
void HelicopterController::Describe(engine::TypeBuilder<HelicopterController>& t) {
  t.Field("climbSpeed", &HelicopterController::climbSpeed);
}
ENGINE_REGISTER_COMPONENT(HelicopterController)

}  // namespace packages
