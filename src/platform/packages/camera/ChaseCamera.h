#pragma once
// The smooth chase motion shared by the vehicle and on-foot cameras: stay `distance` behind
// and `height` above a followed point along a heading, look at the point raised by
// `lookHeight`, and keep out of walls when the camera object has an enabled
// WallClipProtection.
#include "platform/engine/Math.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace packages {

struct ChaseSettings {
  float distance = 6.0f;
  float height = 2.5f;
  float lookHeight = 1.0f;
  /// How quickly the camera closes on its wanted place and heading (per second; 0 = snap).
  float positionDamping = 6.0f;
  float rotationDamping = 4.0f;
};

/// Moves `camera` one frame of `deltaTime` towards its place behind `followed` along
/// `heading` (a direction; its vertical part is ignored). A zero heading keeps the camera's
/// own bearing to the followed point.
void ChaseStep(engine::Transform& camera, const engine::Vec3& followed, const engine::Vec3& heading,
               const ChaseSettings& settings, float deltaTime);

/// Registers the ChaseSettings fields of a camera type under their own names.
template <class T>
void DescribeChase(engine::TypeBuilder<T>& t, ChaseSettings T::*settings);

}  // namespace packages
