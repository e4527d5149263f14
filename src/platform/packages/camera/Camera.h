#pragma once
// A viewpoint: the renderer draws the scene from the main camera's transform (+Z forward).
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class Camera : public engine::Behaviour {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Among the cameras that are switched on, the highest priority is the main one.
  int priority = 0;

  /// The enabled camera on an active object with the highest priority (the first one created
  /// among equals), or nullptr when none is on.
  static Camera* Main();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(engine::TypeBuilder<Camera>& t);
};

}  // namespace packages
