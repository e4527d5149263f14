#pragma once
// A HUD marker for a place in the world: the windowed renderer draws an arrow over the
// place while it is in view, or at the edge of the marker's parent rectangle pointing
// towards it when it is not (behind the camera included), and draws the marker's children
// (a distance label, say) next to the arrow. A plain model: nothing here draws.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/ui/UiRect.h"

namespace engine {

template <class T>
class TypeBuilder;

class ScreenPointer : public Behaviour {
 public:
  /// The place pointed at, in world coordinates.
  Vec3 target{0.0f};
  Color color{1.0f, 0.85f, 0.2f, 1.0f};
  /// Length of the arrow, in UI units.
  float arrowSize = 44.0f;
  /// How far inside its parent's rectangle the arrow stays, in UI units.
  float edgeMargin = 60.0f;

  /// How far behind the tip the label's centre sits, in arrow lengths.
  static constexpr float kLabelBehind = 1.9f;
  /// Everything the arrow and a label of `labelSize` may cover with the arrow kept inside
  /// `bounds` (the parent's rectangle): pointing down onto a place in view near the top or a
  /// side, the label reaches past them.
  Rect Reach(const Rect& bounds, Vec2 labelSize) const;

  static void Describe(TypeBuilder<ScreenPointer>& t);
};

}  // namespace engine
