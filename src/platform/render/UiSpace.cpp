/*
 * Derives the UI scale from a drawable's size and converts window points, with sizes held to at
 * least one so that nothing divides by zero.
 */
#include "platform/render/UiSpace.h"

#include "platform/engine/ui/UiScreen.h"

namespace render {

UiSpace UiSpace::ForDrawable(engine::Vec2 pixels) {
  UiSpace space;
  space.pixels = glm::max(pixels, engine::Vec2{1.0f});
  space.scale = engine::UiScreen::ScaleFor(space.pixels);
  return space;
}

engine::Vec2 UiSpace::FromWindow(engine::Vec2 point, engine::Vec2 windowSize) const {
  const engine::Vec2 size = Size();
  const engine::Vec2 window = glm::max(windowSize, engine::Vec2{1.0f});
  // With Size() 1920 by 1080, (640, 180) in a 1280 by 720 window becomes (960, 810).
  return {point.x / window.x * size.x, (1.0f - point.y / window.y) * size.y};
}

}  // namespace render
