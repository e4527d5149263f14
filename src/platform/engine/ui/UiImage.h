#pragma once
// A UI image: a sprite or a plain colour, optionally drawn only in part (progress bars,
// countdown rings) by its fill amount.
#include "platform/engine/content/Assets.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/math/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Behaviour {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  /// Image file under content/; unset draws a plain rectangle of `color`.
  AssetPath sprite;
  ImageType imageType = ImageType::Simple;
  /// Used when `imageType` is Filled. The origin is the edge or corner the fill starts from, as
  /// an index whose meaning depends on the method (0 = left / bottom / bottom-left first).
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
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
