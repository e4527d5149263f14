#pragma once
// The UI's coordinate space. Content lays the UI out for a 1920x1080 screen; the window
// shows it scaled by the geometric mean of the width and height ratios, so panels keep
// their proportions on any size and aspect and stay legible on high-density displays.
#include "platform/engine/math/Math.h"

namespace render {

struct UiSpace {
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  /// The drawable size in pixels.
  engine::Vec2 pixels{kReferenceWidth, kReferenceHeight};
  /// Drawable pixels per UI unit.
  float scale = 1.0f;

  static UiSpace ForDrawable(engine::Vec2 pixels);
  /// The screen size UI rectangles are placed in (UiRect::GetScreenRect).
  engine::Vec2 Size() const { return pixels / scale; }
  /// A window point (points from the top left, as windows report them) in UI units, origin
  /// at the bottom left; `windowSize` is the window in the same points.
  engine::Vec2 FromWindow(engine::Vec2 point, engine::Vec2 windowSize) const;
};

}  // namespace render
