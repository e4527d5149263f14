#include "platform/render/PointerPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

using engine::Vec2;

PointerPlacement PlacePointer(engine::Vec3 target, const engine::Mat4& viewProjection, Vec2 screen,
                              const engine::Rect& bounds, float margin) {
  const engine::Vec4 clip = viewProjection * engine::Vec4(target, 1.0f);
  const Vec2 centre = bounds.min + bounds.size * 0.5f;
  // a rectangle narrower than its margins holds the pointer at its middle
  const Vec2 low = glm::min(bounds.min + Vec2(margin), centre), high = glm::max(bounds.Max() - Vec2(margin), centre);
  PointerPlacement placed;
  if (clip.w > 1e-4f) {
    const Vec2 onScreen = Vec2(clip.x, clip.y) / clip.w;
    const Vec2 point = (onScreen * 0.5f + 0.5f) * screen;
    // The arrow stands where the rectangle comes nearest the place and points on at it. On a
    // phone the rectangle is a strip between the HUD's lines: pointing from the strip's middle
    // would turn a place straight ahead, just under the strip, into a sideways arrow.
    placed.tip = glm::clamp(point, low, high);
    placed.inView = std::abs(onScreen.x) <= 1.0f && std::abs(onScreen.y) <= 1.0f;
    const Vec2 on = point - placed.tip;
    if (const float away = std::hypot(on.x, on.y); away > 1e-3f) placed.direction = on / away;
    return placed;
  }
  // behind the camera the projection mirrors; clip x and y keep the side the place is on
  placed.direction = Vec2(clip.x, clip.y);
  const float length = std::hypot(placed.direction.x, placed.direction.y);
  placed.direction = length > 1e-6f ? placed.direction / length : Vec2(0.0f, -1.0f);
  // the farthest point from the centre along the direction that stays inside the margin
  float reach = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 2; ++axis) {
    const float d = placed.direction[axis];
    if (std::abs(d) < 1e-6f) continue;
    reach = std::min(reach, ((d > 0.0f ? high[axis] : low[axis]) - centre[axis]) / d);
  }
  placed.tip = centre + placed.direction * std::max(0.0f, reach);
  return placed;
}

}  // namespace render
