/*
 * Keeps an image's fill amount between 0 and 1 and describes the image's fields.
 */
#include "platform/engine/ui/UiImage.h"

#include <algorithm>

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

namespace {
// Only NaN differs from itself, and clamp would let it through.
float ClampFill(float amount) { return amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }
}  // namespace

// Clamped on reading too, because Describe binds the raw field and content can fill it without
// SetFillAmount.
float Image::GetFillAmount() const { return ClampFill(fillAmount_); }

void Image::SetFillAmount(float amount) { fillAmount_ = ClampFill(amount); }

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("color", &Image::color);
  t.Field("sprite", &Image::sprite);
  t.Field("filled", &Image::filled);
  t.Field("fillShape", &Image::fillShape);
  t.Field("fillStart", &Image::fillStart);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("fillAmount", &Image::fillAmount_);
  t.Operation("SetFillAmount", &Image::SetFillAmount);
}

ENGINE_REGISTER_COMPONENT(Image)

}  // namespace engine
