#pragma once
// The screen the UI lays out on. Content lays the UI out for a 1920x1080 screen; a screen of
// any other size shows it scaled by the geometric mean of the width and height ratios, so
// panels keep their proportions on any size and aspect and stay legible on dense displays.
// (The edges a notch or rounded corners hide are engine::Screen's insets.)
#include "platform/engine/math/Math.h"
#include "platform/engine/objects/World.h"

namespace engine {

class UiScreen : public WorldService {
 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;
  /// Pixels per UI unit on a screen of `pixels`.
  static float ScaleFor(Vec2 pixels);

  explicit UiScreen(World&) {}

  /// The front end's drawable size, or the --size of a headless run.
  void SetPixels(Vec2 pixels);
  Vec2 Pixels() const { return pixels_; }
  float Scale() const { return ScaleFor(pixels_); }
  /// The screen in UI units.
  Vec2 Size() const { return pixels_ / Scale(); }

 private:
  Vec2 pixels_{kReferenceWidth, kReferenceHeight};
};

}  // namespace engine
