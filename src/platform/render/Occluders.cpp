#include "platform/render/Occluders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace render {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// Whether the segment from `from` to `to` meets the box between `low` and `high`.
bool SegmentMeetsBox(Vec3 from, Vec3 to, Vec3 low, Vec3 high) {
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float along = to[axis] - from[axis];
    if (std::abs(along) < 1e-7f) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float near = (low[axis] - from[axis]) / along, far = (high[axis] - from[axis]) / along;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  return true;
}

std::array<Vec3, 8> Corners(const Mat4& model, const ModelBox& box) {
  std::array<Vec3, 8> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec3 side{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    corners[i] = Vec3(model * Vec4(box.centre + box.half * side, 1.0f));
  }
  return corners;
}

}  // namespace

void Occluders::Add(const Mat4& model, const ModelBox& solid, const void* owner) {
  const bool turned = model[0].y != 0.0f || model[0].z != 0.0f || model[1].x != 0.0f || model[1].z != 0.0f ||
                      model[2].x != 0.0f || model[2].y != 0.0f;
  const std::array<Vec3, 8> corners = Corners(model, solid);
  const Mat4 toModel = turned ? glm::inverse(model) : Mat4(1.0f);
  Vec3 low = solid.centre - solid.half, high = solid.centre + solid.half;
  if (!turned) {
    low = high = corners[0];
    for (const Vec3& corner : corners) {
      low = glm::min(low, corner);
      high = glm::max(high, corner);
    }
  }
  const Vec3 eye = Vec3(toModel * Vec4(eye_, 1.0f));
  // From inside, its walls face away and are not drawn; from right beside one, the near
  // plane cuts it open. Either way it hides nothing.
  // (in a turned solid's own space, distances shrink by at most its smallest scale)
  const float shrink = turned ? std::min({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))}) : 1.0f;
  if (glm::distance(glm::clamp(eye, low, high), eye) * shrink <= clearance_) return;
  const Vec3 centre = Vec3(model * Vec4(solid.centre, 1.0f));
  float radius = 0.0f;
  for (const Vec3& corner : corners) radius = std::max(radius, glm::distance(corner, centre));
  solids_.push_back({toModel, turned, eye, low, high, owner, centre, radius, glm::distance(eye_, centre) - radius});
  sorted_ = false;
}

bool Occluders::Hide(const Mat4& model, const ModelBox& bounds, const void* owner) const {
  const Vec3 centre = Vec3(model * Vec4(bounds.centre, 1.0f));
  const Vec3 sight = centre - eye_;
  const float sightSquared = std::max(glm::dot(sight, sight), 1e-12f);
  std::optional<std::array<Vec3, 8>> corners;  // worked out once a solid is in the way
  if (!sorted_) {
    std::sort(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) { return a.nearest < b.nearest; });
    sorted_ = true;
  }
  const float distance = std::sqrt(sightSquared);
  // The lines from the eye through a convex solid fill a convex region behind it, so when
  // every corner lies there the whole box does. The centre's line picks the candidates.
  for (const Solid& solid : solids_) {
    if (solid.nearest >= distance) break;
    if (solid.owner == owner) continue;
    // the nearest point of the line of sight to the solid's ball must lie inside the ball
    const float along = std::clamp(glm::dot(solid.centre - eye_, sight) / sightSquared, 0.0f, 1.0f);
    const Vec3 miss = eye_ + sight * along - solid.centre;
    if (glm::dot(miss, miss) > solid.radius * solid.radius) continue;
    const auto behind = [&](Vec3 point) {
      return SegmentMeetsBox(solid.eye, solid.turned ? Vec3(solid.toModel * Vec4(point, 1.0f)) : point, solid.low, solid.high);
    };
    if (!behind(centre)) continue;
    if (!corners) corners = Corners(model, bounds);
    if (std::all_of(corners->begin(), corners->end(), behind)) return true;
  }
  return false;
}

}  // namespace render
