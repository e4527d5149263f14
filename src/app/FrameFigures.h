#pragma once
// The benchmark's figures of a windowed run: for each frame, the whole frame (present to
// present) and its game logic and physics (the frame's start to its drawing), of the last N
// frames only.
#include <cstddef>
#include <deque>
#include <string>

namespace app {

class FrameFigures {
 public:
  explicit FrameFigures(std::size_t frames) : frames_(frames) {}

  /// One measured frame, in seconds; the oldest drops out past N.
  void Add(double frameSeconds, double logicSeconds);
  std::size_t Count() const { return measured_.size(); }
  bool Full() const { return measured_.size() >= frames_; }
  /// Frames kept whose logic took longer than the whole frame (or less than nothing): they
  /// were measured wrongly, and no figure of the run can be trusted.
  std::size_t Impossible() const;

  /// "frame time: median ... ms, 99th percentile ... ms, worst ... ms\n"
  /// "game logic and physics: median ... ms, 99th percentile ... ms\n"
  std::string Report() const;

 private:
  struct Frame {
    double frame, logic;
  };
  std::size_t frames_;
  std::deque<Frame> measured_;
};

}  // namespace app
