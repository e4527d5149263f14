#pragma once
// The screen's edges that a notch, a camera cut-out or rounded corners hide, as the platform
// reports them (a browser page from env(safe-area-inset-*)). The UI lays itself out inside
// what they leave, and so does every check of where a control sits.
namespace engine {

/// Fractions of the screen's width (left, right) and height (top, bottom), each 0 to 0.45.
struct ScreenInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

namespace Screen {
/// Out-of-range or non-finite fractions are clamped; all zero on a plain screen.
void SetInsets(ScreenInsets insets);
ScreenInsets Insets();
}  // namespace Screen

}  // namespace engine
