#pragma once
// A UI image: a sprite or a plain colour, optionally drawn only in part (progress bars,
// countdown rings) by its fill amount.
#include "platform/engine/content/Assets.h"
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// How a filled image grows with its fill amount: a bar across or up, a sweep about a corner,
/// about the middle of an edge, or about the centre.
enum class FillShape { Horizontal, Vertical, Corner, HalfDisc, Ring };

class Image : public Behaviour {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Image file under content/; unset draws a plain rectangle of `color`.
  AssetPath sprite;
  /// Drawn only in part, by the fill amount.
  bool filled = false;
  /// Used when `filled`. The start is the edge or corner the fill starts from, as an index whose
  /// meaning depends on the shape (0 = left / bottom / bottom-left first).
  FillShape fillShape = FillShape::Ring;
  int fillStart = 0;
  bool fillClockwise = true;

  /// The drawn fraction, in [0, 1] (a value out of range from content reads clamped).
  float GetFillAmount() const;
  /// Clamps to [0, 1]; NaN counts as 0.
  void SetFillAmount(float amount);

  static void Describe(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
