/*
 * Keeps one set of insets for the whole process, limited as it is stored.
 */
#include "platform/engine/ui/ScreenInsets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
ScreenInsets& Current() {
  static ScreenInsets insets;
  return insets;
}

// NaN would pass through clamp, so it becomes 0 first; 0.6 becomes 0.45.
float Fraction(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 0.45f) : 0.0f; }
}  // namespace

void Screen::SetInsets(ScreenInsets insets) {
  Current() = {Fraction(insets.left), Fraction(insets.right), Fraction(insets.top), Fraction(insets.bottom)};
}

ScreenInsets Screen::Insets() { return Current(); }

}  // namespace engine
