#pragma once
// Keeps the frame rate by trading pixels: a ladder of steps from sharpest to cheapest, each a
// pixel ratio for the whole frame (the canvas's pixels per CSS pixel in a browser; on a
// slow software rasteriser the clear, the copy and the present cost as much as the 3D view)
// and a resolution for the 3D view within it (the UI is drawn at the frame's own). Frame
// times decide the step: a slow stretch steps down at once, and a step up is tried after a
// calm spell and judged on its first few frames, waiting twice as long after each try that
// did not hold.
#include <cstddef>
#include <vector>

namespace render {

class AdaptiveResolution {
 public:
  struct Step {
    /// Frame pixels per window point (CSS pixel), at most the device's (at least 0.75).
    float pixelRatio = 1.0f;
    /// The 3D view's resolution as a fraction of the frame's.
    float renderScale = 1.0f;
  };

  /// The frame time to hold unless the display is slower: 60 frames a second.
  static constexpr double kTargetSeconds = 1.0 / 60.0;
  /// Frames judged together; a step change starts a new stretch.
  static constexpr std::size_t kStretchFrames = 30;
  /// A step up is judged sooner, so that one that does not hold costs few slow frames.
  static constexpr std::size_t kTryFrames = 12;

  /// The ladder for a screen of `devicePixelRatio` (treated as 1 when it is less or no number).
  /// Where the frame's pixel ratio cannot change (`pixelRatioFollows` false: a desktop window)
  /// the steps are of the 3D view alone. A display slower than 60 Hz sets a longer
  /// `targetSeconds`.
  explicit AdaptiveResolution(float devicePixelRatio, bool pixelRatioFollows = true, double targetSeconds = kTargetSeconds);

  const std::vector<Step>& Ladder() const { return ladder_; }
  std::size_t StepIndex() const { return step_; }
  const Step& Current() const { return ladder_[step_]; }

  /// Holds `step` (clamped to the ladder) whatever the frame times say.
  void Pin(std::size_t step);
  /// Lets the frame times decide again, from the current step.
  void Adapt();
  bool Pinned() const { return pinned_; }

  /// One frame's time; true when the step changed (from the next frame on).
  bool AddFrame(double seconds);

 private:
  bool StepTo(std::size_t step);

  double targetSeconds_;
  std::vector<Step> ladder_;
  std::size_t step_ = 0;
  bool pinned_ = false;
  std::vector<double> stretch_;
  /// Calm seconds before the next step up is tried, doubled after each try that failed.
  double calmNeeded_ = 4.0;
  double calmSeconds_ = 0.0;
  /// The step the last step up came from, while its first stretch is judged.
  bool tryingUp_ = false;
};

}  // namespace render
