/*
 * Lets a function run in slices between waits. Each co_await writes a wait kind and a length into
 * the coroutine's promise and suspends; the holder of the handle reads them to decide when to
 * resume. A Routine owns the coroutine frame and destroys it, until Release gives both the handle
 * and that duty away.
 */
#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);   // scaled time, stops while the time scale is 0
//     co_await WaitRealSeconds(1);  // real time
//     co_await NextFrame();
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { NextFrame, ScaledSeconds, RealSeconds };

using RoutineId = std::uint64_t;

class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::NextFrame;
    double waitSeconds = 0.0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    // The body does not start when the function is called: it waits for the first resume, with the
    // promise still at its NextFrame default.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive, so the handle can still be asked whether it is
    // done and must be destroyed by its owner.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      // The old frame must go first, since overwriting the handle would leak it.
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  // Even a wait of 0 seconds suspends once.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().waitKind = kind;
    handle.promise().waitSeconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double seconds) { return {WaitKind::ScaledSeconds, seconds}; }
inline detail::WaitAwaiter WaitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }

}  // namespace engine
