/*
 * Turns anchors, pivot, offset and size into a screen rectangle by placing each UiRect in that of
 * the nearest UiRect above it, starting from the safe area or the whole screen.
 */
#include "platform/engine/ui/UiRect.h"

#include <vector>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

bool Rect::Contains(Vec2 point) const {
  const Vec2 max = Max();
  return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
}

Rect UiRect::PlaceIn(const Rect& parent) const {
  const Vec2 lowAnchor = parent.min + anchorMin * parent.size;
  const Vec2 highAnchor = parent.min + anchorMax * parent.size;
  Rect rect;
  // Equal anchors span nothing, so `size` is the whole size: centred in a parent from 0 to 1000, a
  // width of 100 with pivot 0.5 runs from 450 to 550.
  rect.size = highAnchor - lowAnchor + size;
  const Vec2 pivotPoint = lowAnchor + (highAnchor - lowAnchor) * pivot + offset;
  rect.min = pivotPoint - pivot * rect.size;
  return rect;
}

Rect UiRect::GetScreenRect(Vec2 screenSize, const Rect& safeArea) const {
  // This exit serves only the element asked about; as an ancestor in the chain below it is placed
  // by its anchors like the others.
  if (fillsScreen) return {{0.0f, 0.0f}, screenSize};
  // outermost first, so each element is placed in its parent's finished rectangle
  std::vector<const UiRect*> chain;
  bool wholeScreen = false;
  for (const Transform* t = &GetTransform(); t; t = t->GetParent())
    if (const auto* rect = t->GetSceneObject().Get<UiRect>()) {
      chain.push_back(rect);
      // One marked element anywhere up the chain changes the starting rectangle for the whole
      // chain.
      wholeScreen = wholeScreen || rect->ignoreSafeArea;
    }
  Rect rect = wholeScreen ? Rect{{0.0f, 0.0f}, screenSize} : safeArea;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->PlaceIn(rect);
  return rect;
}

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("offset", &UiRect::offset);
  t.Field("size", &UiRect::size);
  t.Field("ignoreSafeArea", &UiRect::ignoreSafeArea);
  t.Field("fillsScreen", &UiRect::fillsScreen);
}

ENGINE_REGISTER_COMPONENT(UiRect)

}  // namespace engine
