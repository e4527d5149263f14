#pragma once
// Placement of a UI element inside its parent's rectangle (or the screen).
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Registration.h"

namespace engine {

template <class T>
class TypeBuilder;

/// An axis-aligned screen rectangle in pixels, origin at the bottom left, y up.
struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 Max() const { return min + size; }
  /// Inclusive of the lower edges, exclusive of the upper ones.
  bool Contains(Vec2 point) const;
};

/// The anchors are fractions of the parent rectangle (the nearest ancestor with a
/// UiRect, else the screen's safe area); the pivot is a fraction of this element's own
/// size. A canvas root that fills the screen has anchors (0,0)-(1,1) and a zero size delta.
///
/// The safe area is the part of the screen that no banner covers: roots are placed in it so
/// that nothing the player must read or press sits under an ad. An element marked
/// `ignoreSafeArea` (the strip drawn behind a banner) lays itself and its children out on
/// the whole screen instead. An element marked `fillsScreen` (a modal panel's dimming backdrop)
/// covers the whole screen itself, while its children lay out in the safe area as usual.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the point the anchors pick (their pivot-weighted mix).
  Vec2 offset{0.0f, 0.0f};
  /// Size beyond the anchors' span (the whole size when both anchors coincide).
  Vec2 size{100.0f, 100.0f};
  bool ignoreSafeArea = false;
  bool fillsScreen = false;

  /// This element's rectangle on a screen of `screenSize` pixels whose safe area is `safeArea`.
  Rect GetScreenRect(Vec2 screenSize, const Rect& safeArea) const;
  /// The same with the whole screen safe.
  Rect GetScreenRect(Vec2 screenSize) const { return GetScreenRect(screenSize, {{0.0f, 0.0f}, screenSize}); }
  /// Every UiRect that exists (in scenes or staged), in no order: the UI pass finds the UI
  /// here.
  static const std::vector<UiRect*>& All() { return Registration<UiRect>::All(); }
  static void Describe(TypeBuilder<UiRect>& t);

 private:
  Rect PlaceIn(const Rect& parent) const;
  Registration<UiRect> registration_{this};
};

}  // namespace engine
