#pragma once
// The UI's coordinate space on a drawable of some size (engine/ui/UiScreen.h tells how the UI
// is scaled to it).
#include "platform/engine/math/Math.h"

namespace render {

struct UiSpace {
  /// The drawable size in pixels.
  engine::Vec2 pixels{1920.0f, 1080.0f};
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
