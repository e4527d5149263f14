#pragma once
// Tweens: a float animated from a start value to an end value over a duration, with easing.
//
// Tweens advance at the end of each frame (an end-of-frame hook of the world), after the
// frame's updates and deferred destroys, by that frame's scaled time (or real time when asked).
// A tween created during a frame or between frames first moves in the next frame, so a tween
// of D seconds started before frame 1 lands exactly on its end value at the end of the frame
// where D seconds have passed. A tween of 0 seconds lands at the end of the next frame.
// Each tween belongs to a target object and stops silently, without completing, once the
// target is destroyed.
#include <cstdint>
#include <functional>

#include "platform/engine/objects/Handle.h"

namespace engine {

class Image;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

/// The eased fraction for a linear fraction `t` in [0, 1] (0 → 0, 1 → 1).
float EaseValue(Ease ease, float t);

/// A handle to a running tween; every call on a finished or killed tween does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease ease);
  /// Runs once when the tween reaches its end (not when killed or when its target dies).
  TweenHandle& OnComplete(std::function<void()> action);
  /// Real time instead of scaled time: runs on while the time scale is 0.
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  /// Stops the tween where it is; with `complete` it first jumps to the end and completes.
  void Kill(bool complete = false);
  bool IsActive() const;

 private:
  friend class TweenService;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

namespace Tween {
/// The easing a tween has unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Animates from `from` to `to` over `seconds`, calling `apply` with each new value while
/// `target` lives.
TweenHandle To(EngineObject& target, float from, float to, float seconds, std::function<void(float)> apply,
               Ease ease = kDefaultEase);
/// Animates the image's fill amount from its current value to `to`.
TweenHandle FillAmount(Image& image, float to, float seconds, Ease ease = kDefaultEase);
}  // namespace Tween

}  // namespace engine
