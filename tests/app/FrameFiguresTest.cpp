// The benchmark's figures: the last N frames only, and a frame whose logic outlasts it shows up.
#include <gtest/gtest.h>

#include "app/FrameFigures.h"

namespace {

TEST(FrameFiguresTest, OnlyTheLastFramesCountAndALogicLongerThanItsFrameIsCaught) {
  app::FrameFigures figures(3);
  // a slow start (a scene loading) that the last three frames must leave out
  figures.Add(5.0, 4.0);
  figures.Add(5.0, 4.0);
  EXPECT_FALSE(figures.Full());
  for (int i = 0; i < 3; ++i) figures.Add(0.010, 0.002);
  EXPECT_TRUE(figures.Full());
  EXPECT_EQ(figures.Count(), 3u);
  EXPECT_EQ(figures.Report(),
            "frame time: median 10.00 ms, 99th percentile 10.00 ms, worst 10.00 ms\n"
            "game logic and physics: median 2.00 ms, 99th percentile 2.00 ms\n");
  EXPECT_EQ(figures.Impossible(), 0u);

  figures.Add(0.010, 6.0);  // a frame start never marked: logic counted from the run's start
  EXPECT_EQ(figures.Impossible(), 1u);
  figures.Add(0.010, -0.001);
  EXPECT_EQ(figures.Impossible(), 2u);
}

}  // namespace
