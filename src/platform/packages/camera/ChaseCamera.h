#pragma once
// The smooth chase motion shared by the vehicle and on-foot cameras: stay `distance` behind
// and `height` above a followed point along a heading, look at the point raised by
// `lookHeight`, and keep out of walls when the camera object has an enabled
// WallClipProtection.
#include <limits>

#include "platform/engine/math/Math.h"

namespace engine {
class SceneObject;
class Transform;
template <class R>
class RecordBuilder;
}  // namespace engine

namespace packages {

struct ChaseSettings {
  float distance = 6.0f;
  float height = 2.5f;
  float lookHeight = 1.0f;
  /// How quickly the camera closes on its wanted place and heading (per second; 0 = snap).
  float positionDamping = 6.0f;
  float rotationDamping = 4.0f;
  static void Describe(engine::RecordBuilder<ChaseSettings>& r);
};

inline constexpr float kChaseSnap = std::numeric_limits<float>::infinity();

/// The player's look round a chased vehicle or walker: the mouse X axis (or a finger drag fed
/// into it) swings the view round the followed object; with no such input for `recenterDelay`
/// seconds it swings back behind it.
class ChaseOrbit {
 public:
  /// Reads this frame's "Mouse X"; gives the degrees the view stands turned from behind.
  float Step(float orbitSpeed, float recenterDelay, float frameSeconds);
  /// Whether the player turned the view in the last step.
  bool Turning() const { return turning_; }
  /// `settings` with the turn damping raised while the player turns the view, so that the
  /// camera keeps up with the drag instead of trailing it.
  ChaseSettings Followed(const ChaseSettings& settings) const;
  void Reset();

 private:
  float degrees_ = 0.0f;
  float sinceInput_ = 0.0f;
  bool turning_ = false;
};

/// Moves `camera` one frame of `frameSeconds` towards its place behind `followed` along
/// `heading` (a direction; its vertical part is ignored), looking at `lookAt` when given.
/// A zero heading keeps the camera's own bearing; `kChaseSnap` as `frameSeconds` snaps into place
/// (a zero one, a paused frame, leaves the camera where it is).
void ChaseStep(engine::Transform& camera, const engine::SceneObject& followed, const engine::Vec3& heading,
               const ChaseSettings& settings, float frameSeconds, const engine::Vec3* lookAt = nullptr);

}  // namespace packages
