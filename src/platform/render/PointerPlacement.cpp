#include "platform/render/PointerPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace render {

using engine::Vec2;

PointerPlacement PlacePointer(engine::Vec3 target, const engine::Mat4& viewProjection, Vec2 screen,
                              const engine::Rect& bounds, float margin) {
  const engine::Vec4 clip = viewProjection * engine::Vec4(target, 1.0f);
  const Vec2 low = bounds.min + Vec2(margin), high = bounds.Max() - Vec2(margin);
  const Vec2 centre = bounds.min + bounds.size * 0.5f;
  PointerPlacement placed;
  if (clip.w > 1e-4f) {
    const Vec2 point = (Vec2(clip.x, clip.y) / clip.w * 0.5f + 0.5f) * screen;
    if (point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y) {
      placed.tip = point;
      placed.inView = true;
      return placed;
    }
    placed.direction = point - centre;
  } else {
    // behind the camera the projection mirrors; clip x and y keep the side the place is on
    placed.direction = Vec2(clip.x, clip.y);
  }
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
