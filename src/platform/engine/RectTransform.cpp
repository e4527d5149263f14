/*
 * Computes where a UI element lies on the screen from anchors, pivot, offset and size. Nothing is
 * cached: each request collects the element and its ancestors, then places them from the root
 * inwards, each result serving as the next one's parent.
 */
#include "platform/engine/RectTransform.h"

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

bool Rect::Contains(Vec2 point) const {
  const Vec2 max = Max();
  return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
}

Rect RectTransform::PlaceIn(const Rect& parent) const {
  const Vec2 lowAnchor = parent.min + anchorMin * parent.size;
  const Vec2 highAnchor = parent.min + anchorMax * parent.size;
  Rect rect;
  rect.size = highAnchor - lowAnchor + sizeDelta;
  // In a parent from x = 0 to 800 with the default fields, both anchors give 400 and the size is
  // 100. The pivot point is then 400, and the left edge is 400 - 0.5 * 100 = 350.
  const Vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + anchoredPosition;
  rect.min = pivotPoint - pivot * rect.size;
  return rect;
}

Rect RectTransform::GetScreenRect(Vec2 screenSize, const Rect& safeArea) const {
  // outermost first, so each element is placed in its parent's finished rectangle
  std::vector<const RectTransform*> chain;
  bool wholeScreen = false;
  // Ancestors without a RectTransform are passed over and do not affect the layout.
  for (const Transform* t = &GetTransform(); t; t = t->GetParent())
    if (const auto* rect = t->GetGameObject().GetComponent<RectTransform>()) {
      chain.push_back(rect);
      wholeScreen = wholeScreen || rect->ignoreSafeArea;
    }
  // One flagged element anywhere in the chain moves the starting rectangle, so its flagless
  // ancestors are also computed on the whole screen for this request.
  Rect rect = wholeScreen ? Rect{{0.0f, 0.0f}, screenSize} : safeArea;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->PlaceIn(rect);
  return rect;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
  t.Field("ignoreSafeArea", &RectTransform::ignoreSafeArea);
}

ENGINE_REGISTER_COMPONENT(RectTransform)

}  // namespace engine
