#include "platform/packages/camera/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/content/FieldCodec.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/packages/tank/WallClipProtection.h"

namespace packages {

using engine::Vec3;

namespace {

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// Frame-rate independent share of the remaining way: 1 - e^(-rate * dt); a 0 rate snaps.
float Approach(float rate, float frameSeconds) {
  if (rate <= 0.0f) return 1.0f;
  return 1.0f - std::exp(-rate * std::max(frameSeconds, 0.0f));
}

}  // namespace

namespace {
// Degrees per second the view swings back behind once the player stops turning it.
constexpr float kRecenterSpeed = 90.0f;
// Turn damping while the player drags the view round.
constexpr float kDraggedRotationDamping = 20.0f;
}  // namespace

float ChaseOrbit::Step(float orbitSpeed, float recenterDelay, float frameSeconds) {
  const float input = engine::Input::GetAxis("Mouse X");
  turning_ = input != 0.0f;
  if (turning_) {
    degrees_ = std::remainder(degrees_ + input * orbitSpeed * frameSeconds, 360.0f);
    sinceInput_ = 0.0f;
  } else {
    sinceInput_ += frameSeconds;
    if (sinceInput_ > recenterDelay) degrees_ = engine::MoveTowards(degrees_, 0.0f, kRecenterSpeed * frameSeconds);
  }
  return degrees_;
}

ChaseSettings ChaseOrbit::Followed(const ChaseSettings& settings) const {
  ChaseSettings followed = settings;
  if (turning_) followed.rotationDamping = std::max(settings.rotationDamping, kDraggedRotationDamping);
  return followed;
}

void ChaseOrbit::Reset() { *this = ChaseOrbit{}; }

void ChaseSettings::Describe(engine::RecordBuilder<ChaseSettings>& r) {
  r.Field("distance", &ChaseSettings::distance);
  r.Field("height", &ChaseSettings::height);
  r.Field("lookHeight", &ChaseSettings::lookHeight);
  r.Field("positionDamping", &ChaseSettings::positionDamping);
  r.Field("rotationDamping", &ChaseSettings::rotationDamping);
}

void ChaseStep(engine::Transform& camera, const engine::SceneObject& followed, const Vec3& heading,
               const ChaseSettings& settings, float frameSeconds, const Vec3* lookAt) {
  const Vec3 point = followed.GetTransform().GetPosition();
  const Vec3 current = camera.GetPosition();
  const Vec3 offset = Flat(current - point);
  const float reach = glm::length(offset);
  Vec3 bearing = reach > 1e-4f ? -offset / reach : Flat(camera.Forward());
  bearing = glm::length(bearing) > 1e-4f ? glm::normalize(bearing) : engine::Vectors::Forward;
  Vec3 wantedBearing = Flat(heading);
  wantedBearing = glm::length(wantedBearing) > 1e-4f ? glm::normalize(wantedBearing) : bearing;

  Vec3 blended = engine::Lerp(bearing, wantedBearing, Approach(settings.rotationDamping, frameSeconds));
  // half a turn away the blend passes through zero: swing round the followed object's side
  blended = glm::length(blended) > 1e-3f ? glm::normalize(blended) : glm::cross(engine::Vectors::Up, bearing);

  // the camera stays on the blended bearing, so only the rotation damping paces a turn (damping
  // the whole position as well slowed a turn of the view to seconds); distance and height ease in
  const float ease = Approach(settings.positionDamping, frameSeconds);
  const float distance = engine::Lerp(reach, settings.distance, ease);
  const float height = engine::Lerp(current.y - point.y, settings.height, ease);
  Vec3 position = point - blended * distance + engine::Vectors::Up * height;
  const Vec3 look = lookAt ? *lookAt : point + engine::Vectors::Up * settings.lookHeight;
  if (auto* wall = camera.GetSceneObject().Get<WallClipProtection>(); wall && wall->IsRunning())
    position = wall->Protect(look, position, followed.FindInParents<engine::PhysicsBody>());
  camera.SetPosition(position);
  camera.LookAt(look);
}

}  // namespace packages
