/*
 * Feeds made-up frame times to the resolution ladder and checks when it moves. AddFrame answers
 * true on a frame that changes the step; index 0 is the screen's own sharpness and higher indices
 * are cheaper. Feed counts those answers over whole stretches, so a test can tell how many moves
 * happened, while StepIndex tells where they ended. Frames build on the ones before, so the order
 * of the calls within a test matters.
 */
#include "platform/render/AdaptiveResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using render::AdaptiveResolution;

constexpr double kFast = 1.0 / 60.0;
constexpr double kSlow = 1.0 / 30.0;

constexpr std::size_t kStretch = AdaptiveResolution::kStretchFrames;

// Feeds `stretches` whole stretches of frames of `each` seconds; how often the step changed.
int Feed(AdaptiveResolution& adaptive, double each, std::size_t stretches) {
  int changes = 0;
  for (std::size_t i = 0; i < stretches * kStretch; ++i) changes += adaptive.AddFrame(each) ? 1 : 0;
  return changes;
}

TEST(AdaptiveResolutionTest, TheLadderGoesFromTheScreensOwnPixelsToFewerPixelsAndAQuarterOfThemFor3D) {
  struct Case {
    float devicePixelRatio;
    bool pixelRatioFollows;
    std::size_t steps;
    AdaptiveResolution::Step cheapest;
  };
  const Case cases[] = {
      {2.0f, true, 9, {0.75f, 0.5f}},
      {3.0f, true, 9, {0.75f, 0.5f}},
      {1.5f, true, 7, {0.75f, 0.5f}},
      {1.0f, true, 5, {0.75f, 0.5f}},
      // a screen that says nothing sensible is a plain one
      {0.0f, true, 5, {0.75f, 0.5f}},
      {std::numeric_limits<float>::quiet_NaN(), true, 5, {0.75f, 0.5f}},
      // a desktop window keeps its pixels: only the 3D view follows
      {2.0f, false, 3, {2.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    const AdaptiveResolution adaptive(c.devicePixelRatio, c.pixelRatioFollows);
    const auto& ladder = adaptive.Ladder();
    ASSERT_EQ(ladder.size(), c.steps) << c.devicePixelRatio;
    // The finite check has to come first: std::max(NaN, 1.0f) returns its first argument when the
    // comparison is false, so it would expect NaN. A ratio of 0 passes the check and is raised to
    // 1.
    EXPECT_FLOAT_EQ(ladder.front().pixelRatio, std::isfinite(c.devicePixelRatio) ? std::max(c.devicePixelRatio, 1.0f) : 1.0f);
    EXPECT_FLOAT_EQ(ladder.front().renderScale, 1.0f);
    EXPECT_FLOAT_EQ(ladder.back().pixelRatio, c.cheapest.pixelRatio);
    EXPECT_FLOAT_EQ(ladder.back().renderScale, c.cheapest.renderScale);
    // each step draws fewer pixels than the one before
    for (std::size_t i = 1; i < ladder.size(); ++i) {
      // Counts the full-size screen once and the 3D view at its own scale on top: {2, 1} costs 4 *
      // 2 = 8, {2, 0.5} costs 4 * 1.25 = 5.
      const auto cost = [](const AdaptiveResolution::Step& s) {
        return s.pixelRatio * s.pixelRatio * (1.0f + s.renderScale * s.renderScale);
      };
      EXPECT_LT(cost(ladder[i]), cost(ladder[i - 1])) << c.devicePixelRatio << " step " << i;
    }
    EXPECT_EQ(adaptive.StepIndex(), 0u);
  }
}

TEST(AdaptiveResolutionTest, SlowStretchesStepDownOneAtATimeToTheCheapestAndNoFurther) {
  AdaptiveResolution adaptive(2.0f);
  for (std::size_t expected = 1; expected < adaptive.Ladder().size(); ++expected) {
    // All but the last frame of a stretch must leave the step alone; the frame after this loop
    // completes the stretch and moves it by one.
    for (std::size_t i = 0; i + 1 < kStretch; ++i) EXPECT_FALSE(adaptive.AddFrame(kSlow));
    EXPECT_TRUE(adaptive.AddFrame(kSlow));
    EXPECT_EQ(adaptive.StepIndex(), expected);
  }
  EXPECT_EQ(Feed(adaptive, kSlow, 4), 0);
  EXPECT_EQ(adaptive.StepIndex(), adaptive.Ladder().size() - 1);
}

TEST(AdaptiveResolutionTest, StuttersStepDownThoughTheMedianHolds) {
  AdaptiveResolution adaptive(2.0f);
  bool changed = false;
  // One frame in five takes 50 ms, so the median stays at 1/60 s. Only the last answer is kept, so
  // the change has to come on the frame that completes the stretch.
  for (std::size_t i = 0; i < kStretch; ++i) changed = adaptive.AddFrame(i % 5 == 0 ? 0.05 : kFast);
  EXPECT_TRUE(changed);
  EXPECT_EQ(adaptive.StepIndex(), 1u);
}

TEST(AdaptiveResolutionTest, HeadroomStepsUpAfterACalmSpellAndAFailedTryWaitsTwiceAsLong) {
  AdaptiveResolution adaptive(2.0f);
  Feed(adaptive, kSlow, 2);
  ASSERT_EQ(adaptive.StepIndex(), 2u);

  // a stretch at 60 frames a second is half a second
  EXPECT_EQ(Feed(adaptive, kFast, 7), 0) << "not before four calm seconds";
  EXPECT_EQ(Feed(adaptive, kFast, 2), 1);
  EXPECT_EQ(adaptive.StepIndex(), 1u);

  // the step up does not hold: back down after a few frames, and the next try waits eight seconds
  int changes = 0;
  for (std::size_t i = 0; i < AdaptiveResolution::kTryFrames; ++i) changes += adaptive.AddFrame(kSlow) ? 1 : 0;
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(adaptive.StepIndex(), 2u);
  // Fifteen stretches are 7.5 s, well past the first wait of four seconds, so a wait that had not
  // doubled would show up as a change here. Two more reach 8.5 s.
  EXPECT_EQ(Feed(adaptive, kFast, 15), 0);
  EXPECT_EQ(Feed(adaptive, kFast, 2), 1);
  EXPECT_EQ(adaptive.StepIndex(), 1u);
}

TEST(AdaptiveResolutionTest, APinnedStepHoldsWhateverTheFramesSayUntilItAdaptsAgain) {
  AdaptiveResolution adaptive(2.0f);
  adaptive.Pin(99);
  EXPECT_EQ(adaptive.StepIndex(), adaptive.Ladder().size() - 1) << "clamped to the ladder";
  adaptive.Pin(0);
  // Unpinned, these same four stretches would take four steps down.
  EXPECT_EQ(Feed(adaptive, kSlow, 4), 0);
  EXPECT_EQ(adaptive.StepIndex(), 0u);
  adaptive.Adapt();
  EXPECT_EQ(Feed(adaptive, kSlow, 1), 1);
}

TEST(AdaptiveResolutionTest, OnADisplaySlowerThan60HzItsOwnFrameIsTheTarget) {
  AdaptiveResolution adaptive(1.0f, false, 1.0 / 30.0);
  EXPECT_EQ(Feed(adaptive, kSlow, 4), 0) << "30 frames a second is all a 30 Hz display shows";
  AdaptiveResolution faster(1.0f, false, 1.0 / 120.0);
  EXPECT_EQ(Feed(faster, kFast, 4), 0) << "a faster display still holds 60";
}

TEST(AdaptiveResolutionTest, FrameTimesThatAreNoTimesAreIgnored) {
  AdaptiveResolution adaptive(2.0f);
  for (double nonsense : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    for (std::size_t i = 0; i < 2 * kStretch; ++i) EXPECT_FALSE(adaptive.AddFrame(nonsense));
  EXPECT_EQ(adaptive.StepIndex(), 0u);
}

}  // namespace
