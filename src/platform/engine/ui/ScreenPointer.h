#pragma once
// A HUD marker for a place in the world: the windowed renderer draws an arrow over the
// place while it is in view, or at the edge of the marker's parent rectangle pointing
// towards it when it is not (behind the camera included), and draws the marker's children
// (a distance label, say) next to the arrow, all of it inside the parent's rectangle. A plain
// model: nothing here draws.
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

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

  /// How far behind the tip the label's centre sits, in arrow lengths (kept inside the
  /// parent's rectangle, as the arrow is).
  static constexpr float kLabelBehind = 1.9f;

  static void Describe(TypeBuilder<ScreenPointer>& t);
};

}  // namespace engine
