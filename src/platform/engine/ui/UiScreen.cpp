/*
 * Derives the UI scale from the pixel size, clamped to at least 1 so that Size() never divides by
 * zero.
 */
#include "platform/engine/ui/UiScreen.h"

#include <cmath>

namespace engine {

float UiScreen::ScaleFor(Vec2 pixels) {
  const Vec2 size = glm::max(pixels, Vec2{1.0f});
  return std::sqrt((size.x / kReferenceWidth) * (size.y / kReferenceHeight));
}

void UiScreen::SetPixels(Vec2 pixels) { pixels_ = glm::max(pixels, Vec2{1.0f}); }

}  // namespace engine
