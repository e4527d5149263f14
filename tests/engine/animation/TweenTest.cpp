/*
 * Checks tweens of an image's fill amount by stepping a fixture world frame by frame. A tween
 * starts from the image's present fill, moves as the world steps, and ends by finishing, by Kill
 * or with its target; completion callbacks show which of these ends report. Steps of 0.1 s make a
 * one second tween half done after 5 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/animation/Tween.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiImage.h"

using namespace engine;

namespace {

TEST(EaseTest, EveryEaseRunsFromZeroToOneThroughItsMidpoint) {
  struct Case {
    Ease ease;
    float midpoint;
  };
  const std::vector<Case> cases = {
      {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
      {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutCubic, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.5f), c.midpoint);
    EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
  }
  // The in-out eases pass 0.5 at the middle just as the linear one does, so quarter points tell
  // them apart: 2 * 0.25 * 0.25 = 0.125, and mirrored 1 - 0.125 = 0.875.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.75f), 0.875f);
}

class TweenTest : public enginetest::WorldTest {
 protected:
  Image& image = SceneObject::Create("Countdown").Add<Image>();
};

// 3 s at 60 frames per second is 180 frames: frame 179 must fall short and frame 180 must give
// exactly 0, not a rounded near miss.
TEST_F(TweenTest, FillReachesItsEndExactlyWhenTheDurationHasPassed) {
  int completions = 0;
  TweenHandle tween = Tween::FillAmount(image, 0.0f, 3.0f).OnComplete([&] { ++completions; });
  Frames(179);
  EXPECT_GT(image.GetFillAmount(), 0.0f);
  EXPECT_TRUE(tween.IsActive());
  Frames(1);
  EXPECT_EQ(image.GetFillAmount(), 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
  Frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ValueFollowsTheEaseOnTheWay) {
  struct Case {
    Ease ease;
    float halfway;
  };
  for (const Case& c : std::vector<Case>{{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InQuad, 0.25f}}) {
    image.SetFillAmount(0.0f);
    Tween::FillAmount(image, 1.0f, 1.0f, c.ease);
    Frames(5, 0.1);
    EXPECT_NEAR(image.GetFillAmount(), c.halfway, 1e-5f) << static_cast<int>(c.ease);
    // Runs the tween out, so it does not pull at the fill while the next case starts.
    Frames(5, 0.1);
  }
  image.SetFillAmount(1.0f);
  Tween::FillAmount(image, 0.0f, 1.0f);  // the default ease
  Frames(5, 0.1);
  // From 1 to 0, a fill of 0.25 means three quarters of the way at half time, as OutQuad gives.
  EXPECT_NEAR(image.GetFillAmount(), 0.25f, 1e-5f);
}

TEST_F(TweenTest, GameTimeTweensWaitAtTimeScaleZeroRealTimeOnesDoNot) {
  Image& other = SceneObject::Create("Other").Add<Image>();
  Tween::FillAmount(image, 0.0f, 1.0f, Ease::Linear);
  Tween::FillAmount(other, 0.0f, 1.0f, Ease::Linear).SetUnscaledTime();
  Time::SetTimeScale(0.0f);
  Frames(5, 0.1);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
  EXPECT_NEAR(other.GetFillAmount(), 0.5f, 1e-5f);
  Time::SetTimeScale(1.0f);
  Frames(5, 0.1);
  EXPECT_NEAR(image.GetFillAmount(), 0.5f, 1e-5f);
  EXPECT_EQ(other.GetFillAmount(), 0.0f);
}

TEST_F(TweenTest, StopsSilentlyWhenItsTargetIsDestroyed) {
  bool completed = false;
  TweenHandle tween = Tween::FillAmount(image, 0.0f, 0.5f).OnComplete([&] { completed = true; });
  Frames(10);
  Destroy(&image.GetSceneObject());
  Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.IsActive());
  // Killing to the end after the target is gone must not run the callback either.
  tween.Kill(true);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  int completions = 0;
  TweenHandle stopped = Tween::FillAmount(image, 0.0f, 1.0f, Ease::Linear).OnComplete([&] { ++completions; });
  Frames(5, 0.1);
  stopped.Kill();
  Frames(10, 0.1);
  EXPECT_NEAR(image.GetFillAmount(), 0.5f, 1e-5f);
  EXPECT_EQ(completions, 0);

  // Starts from the 0.5 the killed tween left behind; Kill(true) completes it without a frame, and
  // a second Kill(true) is ignored.
  TweenHandle finished = Tween::FillAmount(image, 1.0f, 1.0f).OnComplete([&] { ++completions; });
  finished.Kill(true);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
  EXPECT_EQ(completions, 1);
  finished.Kill(true);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ZeroLengthTweenLandsAtTheEndOfTheNextFrame) {
  image.SetFillAmount(0.2f);
  Tween::FillAmount(image, 1.0f, 0.0f);
  EXPECT_EQ(image.GetFillAmount(), 0.2f);
  Frames(1);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
}

}  // namespace
