#pragma once
// Where a HUD pointer (engine::ScreenPointer) goes on screen for a place in the world.
#include "platform/engine/math/Math.h"
#include "platform/engine/ui/UiRect.h"

namespace render {

struct PointerPlacement {
  /// The arrow's tip, in the same units and origin (bottom left) as `bounds`.
  engine::Vec2 tip{0.0f};
  /// Unit vector the arrow points along: down onto a place inside the margin; for a place
  /// in front of the camera outside it, from the margin's nearest point on towards it (up
  /// to a place in view above a strip, out to one beside it); for a place behind the camera,
  /// from the middle of `bounds` towards its side.
  engine::Vec2 direction{0.0f, -1.0f};
  /// On the screen (in front of the camera), inside the margin or not.
  bool inView = false;
};

/// `viewProjection` maps world points to clip space; `screen` is the size of the whole
/// screen in the units of `bounds`, the rectangle the pointer must stay in, `margin` inside
/// it. A place behind the camera points to the edge on its side (straight behind: down).
PointerPlacement PlacePointer(engine::Vec3 target, const engine::Mat4& viewProjection, engine::Vec2 screen,
                              const engine::Rect& bounds, float margin);

}  // namespace render
