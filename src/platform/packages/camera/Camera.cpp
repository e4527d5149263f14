#include "platform/packages/camera/Camera.h"

#include "platform/engine/TypeRegistry.h"

namespace packages {

Camera* Camera::Main() { return nullptr; }

void Camera::Describe(engine::TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("priority", &Camera::priority);
}
ENGINE_REGISTER_COMPONENT(Camera)

}  // namespace packages
