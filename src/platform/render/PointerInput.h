#pragma once
// Fingers and the mouse on the UI: a press on an on-screen pedal holds it until that
// pointer lifts; a press and release over the same button clicks it; while a full-screen ad
// is up, pointers reach only its close control. Every pointer is tracked on its own, so one
// finger can hold the throttle while another taps a button.
#include <cstdint>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/UiButton.h"
#include "platform/engine/World.h"
#include "platform/packages/car/PedalButton.h"

namespace render {

class PointerInput {
 public:
  using PointerId = std::int64_t;
  /// The mouse's pointer id; fingers use their own (non-negative) ids.
  static constexpr PointerId kMouse = -1;

  /// Points are UI units, origin bottom left, on a screen of `uiSize` UI units.
  void Down(engine::World& world, PointerId id, engine::Vec2 point, engine::Vec2 uiSize);
  void Up(engine::World& world, PointerId id, engine::Vec2 point, engine::Vec2 uiSize);
  /// Lifts every pointer without clicking (focus lost, window hidden).
  void CancelAll();
  /// Whether a pointer that went down on `button` is still down (drawn pressed).
  bool IsHeld(const engine::Button& button) const;

 private:
  struct Pointer {
    PointerId id = 0;
    engine::Ref<packages::PedalButton> pedal;
    engine::Ref<engine::Button> button;
    bool onAd = false;
  };
  std::vector<Pointer>::iterator Find(PointerId id);

  std::vector<Pointer> pointers_;
};

/// The topmost enabled pedal on an active object whose rectangle contains `point`, in the
/// order the UI is drawn (as FindButtonAt does for buttons), or nullptr.
packages::PedalButton* FindPedalAt(engine::World& world, engine::Vec2 point, engine::Vec2 uiSize);

}  // namespace render
