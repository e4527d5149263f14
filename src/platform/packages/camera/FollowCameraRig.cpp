#include "platform/packages/camera/FollowCameraRig.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

void FollowCameraRig::Snap() {}
void FollowCameraRig::OnEnable() {}
void FollowCameraRig::LateUpdate() {}
void FollowCameraRig::Follow(float) {}

void FollowCameraRig::Describe(engine::TypeBuilder<FollowCameraRig>& t) {
  t.Field("target", &FollowCameraRig::target);
  t.Operation("Snap", &FollowCameraRig::Snap);
}
ENGINE_REGISTER_COMPONENT(FollowCameraRig)

}  // namespace packages
