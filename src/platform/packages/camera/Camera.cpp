/*
 * Keeps one shared list of switched-on cameras and picks the main one from it. Enabling appends
 * and disabling removes, while Main scans afresh on each call, so a changed priority counts from
 * the next call.
 */
#include "platform/packages/camera/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace packages {

namespace {
// Cameras in the order they were switched on; destroyed ones read as empty and are dropped.
std::vector<engine::Ref<Camera>>& Enabled() {
  static std::vector<engine::Ref<Camera>> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::Main() {
  auto& cameras = Enabled();
  // Must come before the loop, which dereferences each entry unchecked.
  std::erase_if(cameras, [](const engine::Ref<Camera>& camera) { return !camera; });
  Camera* best = nullptr;
  for (const auto& ref : cameras) {
    Camera* camera = ref.Get();
    // The strict comparison leaves a tie with the earlier entry: priorities 0, 5, 5 give the
    // second camera.
    if (camera->IsRunning() && (!best || camera->priority > best->priority)) best = camera;
  }
  return best;
}

void Camera::OnEnable() { Enabled().push_back(this); }

void Camera::OnDisable() {
  std::erase_if(Enabled(), [this](const engine::Ref<Camera>& camera) { return camera.Get() == this; });
}

void Camera::Describe(engine::TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("priority", &Camera::priority);
}
ENGINE_REGISTER_COMPONENT(Camera)

}  // namespace packages
