#include "platform/engine/ui/ScreenPointer.h"

#include <algorithm>

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

Rect ScreenPointer::Reach(const Rect& bounds, Vec2 labelSize) const {
  const Vec2 half = labelSize * 0.5f;
  const float side = std::max(0.0f, std::max(half.x, arrowSize * 0.6f) - edgeMargin);
  const float top = std::max(0.0f, arrowSize * kLabelBehind + half.y - edgeMargin);
  return {bounds.min - Vec2{side, 0.0f}, bounds.size + Vec2{2.0f * side, top}};
}

void ScreenPointer::Describe(TypeBuilder<ScreenPointer>& t) {
  t.Field("target", &ScreenPointer::target);
  t.Field("color", &ScreenPointer::color);
  t.Field("arrowSize", &ScreenPointer::arrowSize);
  t.Field("edgeMargin", &ScreenPointer::edgeMargin);
}

ENGINE_REGISTER_COMPONENT(ScreenPointer)

}  // namespace engine
