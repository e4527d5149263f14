#include "platform/render/Occluders.h"

#include <algorithm>
#include <array>
#include <cmath>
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

}  // namespace

void Occluders::Add(const Mat4& model, const ModelBox& solid, const void* owner) {
  const Mat4 toModel = glm::inverse(model);
  const Vec3 eye = Vec3(toModel * Vec4(eye_, 1.0f)), low = solid.centre - solid.half, high = solid.centre + solid.half;
  // from inside, its walls face away and are not drawn: it hides nothing
  if (glm::all(glm::greaterThanEqual(eye, low)) && glm::all(glm::lessThanEqual(eye, high))) return;
  solids_.push_back({toModel, eye, low, high, owner});
}

bool Occluders::Hide(const Mat4& model, const ModelBox& bounds, const void* owner) const {
  const Vec3 centre = Vec3(model * Vec4(bounds.centre, 1.0f));
  std::array<Vec3, 8> corners;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec3 side{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
    corners[i] = Vec3(model * Vec4(bounds.centre + bounds.half * side, 1.0f));
  }
  // The lines from the eye through a convex solid fill a convex region behind it, so when
  // every corner lies there the whole box does. The centre's line picks the candidates.
  for (const Solid& solid : solids_) {
    if (solid.owner == owner) continue;
    const auto behind = [&](Vec3 point) {
      return SegmentMeetsBox(solid.eye, Vec3(solid.toModel * Vec4(point, 1.0f)), solid.low, solid.high);
    };
    if (behind(centre) && std::all_of(corners.begin(), corners.end(), behind)) return true;
  }
  return false;
}

}  // namespace render
