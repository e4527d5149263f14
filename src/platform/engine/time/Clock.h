#pragma once
// The one source of real time and wall-clock time for a world.
#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Monotonic real seconds since an arbitrary start.
  virtual double RealSeconds() const = 0;
  /// Seconds since the Unix epoch, UTC.
  virtual double UtcSeconds() const = 0;
};

/// Time that moves only when told to: headless runs and tests advance it frame by frame.
class SimulatedClock : public Clock {
 public:
  /// 2026-01-01T00:00:00Z, so that runs are reproducible.
  static constexpr double kDefaultUtcStart = 1767225600.0;

  explicit SimulatedClock(double utcStart = kDefaultUtcStart) : utcStart_(utcStart) {}
  double RealSeconds() const override { return real_; }
  double UtcSeconds() const override { return utcStart_ + real_; }
  void Advance(double seconds) { real_ += seconds; }

 private:
  double utcStart_;
  double real_ = 0.0;
};

/// The machine's clocks, for the windowed game.
class SystemClock : public Clock {
 public:
  double RealSeconds() const override;
  double UtcSeconds() const override;
};

}  // namespace engine
