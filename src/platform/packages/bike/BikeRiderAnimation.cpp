#include "platform/packages/bike/BikeRiderAnimation.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

engine::Vec3 BikeRiderAnimation::LimbTarget(RiderLimb) const { return GetTransform().GetPosition(); }
void BikeRiderAnimation::OnEnable() {}
void BikeRiderAnimation::OnDisable() {}
void BikeRiderAnimation::LateUpdate() { (void)weight_; (void)crashed_; }
void BikeRiderAnimation::Describe(engine::TypeBuilder<BikeRiderAnimation>& t) {
  t.Field("rightHand", &BikeRiderAnimation::rightHand);
}
ENGINE_REGISTER_COMPONENT(BikeRiderAnimation)

}  // namespace packages
