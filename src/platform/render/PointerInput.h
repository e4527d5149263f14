#pragma once
// Fingers and the mouse on the UI: a press on a held control (an on-screen pedal or axis
// arrow) holds it until that pointer lifts; a press and release over the same button clicks
// it; while a full-screen ad is up, pointers reach only its close control, and a press on a
// banner is the banner's own. Every pointer is tracked on its own, so one finger can hold the
// throttle while another steers and a third taps a button. A pointer that went down on
// nothing drags the view. Once a full-screen ad has gone, the pointers still down are read
// afresh: each holds what is under it now.
#include <cstdint>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/packages/car/PedalButton.h"
#include "platform/packages/input/OnScreenInput.h"

namespace render {

/// A control that stays pressed while a pointer is on it.
struct HeldControl {
  engine::Ref<packages::PedalButton> pedal;
  engine::Ref<packages::OnScreenAxis> axis;

  bool Empty() const { return !pedal && !axis; }
  void Press() const;
  void Release() const;
  bool operator==(const HeldControl& other) const { return pedal == other.pedal && axis == other.axis; }
};

class PointerInput {
 public:
  using PointerId = std::int64_t;
  /// The mouse's pointer id; fingers use their own (non-negative) ids.
  static constexpr PointerId kMouse = -1;

  /// Points are UI units, origin bottom left, on a screen of `uiSize` UI units.
  void Down(engine::World& world, PointerId id, engine::Vec2 point, engine::Vec2 uiSize);
  void Up(engine::World& world, PointerId id, engine::Vec2 point, engine::Vec2 uiSize);
  /// A pointer that is down moved to `point`.
  void Move(PointerId id, engine::Vec2 point);
  /// Every pointer still down lets go of what it held and takes what is under it now, as if
  /// it had just gone down there (without clicking what it had gone down on): a finger that
  /// came down on an ad, or on a control that was hidden since, holds the control under it.
  void ReadAfresh(engine::World& world, engine::Vec2 uiSize);
  /// Lifts every pointer without clicking (focus lost, window hidden).
  void CancelAll();
  /// Whether a pointer that went down on a button or held control of `object` is still down
  /// (drawn pressed).
  bool IsPressing(const engine::SceneObject& object) const;
  /// Whether pointer `id` is down on no control, ad or button, so that moving it turns the view.
  bool IsDragging(PointerId id) const;

 private:
  struct Pointer {
    PointerId id = 0;
    engine::Vec2 point{0.0f};
    HeldControl held;
    engine::Ref<engine::Button> button;
    bool onAd = false;
    bool onBanner = false;
  };
  std::vector<Pointer>::iterator Find(PointerId id);
  /// Lets go of `pointer`'s held control unless another pointer holds it too.
  void LetGo(const Pointer& pointer) const;
  /// What `pointer` reaches at its point: a control it holds from now on, a button, the ad
  /// or a banner.
  static void Target(engine::World& world, Pointer& pointer, engine::Vec2 uiSize);

  std::vector<Pointer> pointers_;
};

/// What a pointer at `point` reaches: the topmost enabled pedal, axis arrow or button on an
/// active object whose rectangle contains it, in the order the UI is drawn (later siblings and
/// children over earlier ones, later scenes over earlier ones). A panel with a button of its
/// own thus keeps the controls under it from being pressed through it.
struct PointerTarget {
  HeldControl held;
  engine::Button* button = nullptr;
};
PointerTarget FindPointerTarget(engine::World& world, engine::Vec2 point, engine::Vec2 uiSize, const engine::Rect& safeArea);

}  // namespace render
