#include "platform/render/AdaptiveResolution.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {
// A stretch is slow when its median misses the target by a tenth, or when more than one frame
// in ten takes half again as long as it should (the stutter a player sees).
constexpr double kSlowMedian = 1.1;
constexpr double kStutter = 1.5;
constexpr double kStutterShare = 0.1;
constexpr double kLongestCalm = 64.0;
}  // namespace

AdaptiveResolution::AdaptiveResolution(float devicePixelRatio, bool pixelRatioFollows, double targetSeconds)
    : targetSeconds_(std::isfinite(targetSeconds) ? std::max(targetSeconds, kTargetSeconds) : kTargetSeconds) {
  const float device = std::isfinite(devicePixelRatio) ? std::max(devicePixelRatio, 1.0f) : 1.0f;
  std::vector<float> ratios{device};
  // below one pixel per point the page's compositor stretches the frame: blurred, but smooth
  if (pixelRatioFollows)
    for (float cap : {1.5f, 1.0f, 0.75f})
      if (cap < ratios.back() - 0.01f) ratios.push_back(cap);
  for (float ratio : ratios) {
    ladder_.push_back({ratio, 1.0f});
    ladder_.push_back({ratio, 0.75f});
  }
  // the cheapest: the least pixels, and a quarter of them for the 3D view
  ladder_.push_back({ratios.back(), 0.5f});
}

void AdaptiveResolution::Pin(std::size_t step) {
  pinned_ = true;
  StepTo(std::min(step, ladder_.size() - 1));
}

void AdaptiveResolution::Adapt() {
  pinned_ = false;
  stretch_.clear();
  calmSeconds_ = 0.0;
  tryingUp_ = false;
}

bool AdaptiveResolution::StepTo(std::size_t step) {
  stretch_.clear();
  calmSeconds_ = 0.0;
  if (step == step_) return false;
  step_ = step;
  return true;
}

bool AdaptiveResolution::AddFrame(double seconds) {
  if (pinned_ || !(seconds >= 0.0) || !std::isfinite(seconds)) return false;
  stretch_.push_back(seconds);
  if (stretch_.size() < (tryingUp_ ? kTryFrames : kStretchFrames)) return false;

  std::vector<double> sorted = stretch_;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double stutter = kStutter * targetSeconds_;
  const auto stutters =
      static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [stutter](double s) { return s > stutter; }));
  const bool slow = median > kSlowMedian * targetSeconds_ || stutters > kStutterShare * static_cast<double>(sorted.size());
  double stretchSeconds = 0.0;
  for (double s : stretch_) stretchSeconds += s;
  stretch_.clear();

  if (slow) {
    if (tryingUp_) calmNeeded_ = std::min(calmNeeded_ * 2.0, kLongestCalm);
    tryingUp_ = false;
    return step_ + 1 < ladder_.size() && StepTo(step_ + 1);
  }
  tryingUp_ = false;
  calmSeconds_ += stretchSeconds;
  if (step_ == 0 || calmSeconds_ < calmNeeded_) return false;
  tryingUp_ = true;
  return StepTo(step_ - 1);
}

}  // namespace render
