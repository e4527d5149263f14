#pragma once
// Where a HUD pointer (engine::ScreenPointer) goes on screen for a place in the world.
#include "platform/engine/math/Math.h"
#include "platform/engine/ui/UiRect.h"

namespace render {

struct PointerPlacement {
  /// The arrow's tip, in the same units and origin (bottom left) as `bounds`.
  engine::Vec2 tip{0.0f};
  /// Unit vector the arrow points along: down onto the place while it is in view, else
  /// from the middle of `bounds` towards it.
  engine::Vec2 direction{0.0f, -1.0f};
  bool inView = false;
};

/// `viewProjection` maps world points to clip space; `screen` is the size of the whole
/// screen in the units of `bounds`, the rectangle the pointer must stay in, `margin` inside
/// it. A place behind the camera points to the edge on its side (straight behind: down).
PointerPlacement PlacePointer(engine::Vec3 target, const engine::Mat4& viewProjection, engine::Vec2 screen,
                              const engine::Rect& bounds, float margin);

}  // namespace render
