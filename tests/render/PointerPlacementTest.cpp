#include "platform/render/PointerPlacement.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Vec2;
using engine::Vec3;

// A camera at the origin looking along +Z, on a 1600 x 900 screen; the pointer stays 50
// inside a rectangle inset 100 from every edge.
const engine::Mat4 kView = glm::perspectiveLH_NO(glm::radians(60.0f), 1600.0f / 900.0f, 0.3f, 1000.0f);
const Vec2 kScreen{1600.0f, 900.0f};
const engine::Rect kBounds{{100.0f, 100.0f}, {1400.0f, 700.0f}};

TEST(PointerPlacementTest, InViewItPointsDownOntoThePlaceElseFromTheMiddleToTheEdgeOnItsSide) {
  struct Case {
    const char* name;
    Vec3 target;
    bool inView;
    Vec2 tip;
    Vec2 direction;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 50}, true, {800, 450}, {0, -1}},
      {"far to the right", {500, 0, 50}, false, {1450, 450}, {1, 0}},
      // x depends on the slope; the top edge holds it
      {"high up", {-20, 500, 50}, false, {-1, 750}, {0, 1}},
      {"behind on the left", {-30, 0, -50}, false, {150, 450}, {-1, 0}},
      {"straight behind", {0, 0, -50}, false, {800, 150}, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const render::PointerPlacement placed = render::PlacePointer(c.target, kView, kScreen, kBounds, 50.0f);
    EXPECT_EQ(placed.inView, c.inView);
    if (c.tip.x >= 0.0f) {
      EXPECT_NEAR(placed.tip.x, c.tip.x, 1.0f);
    }
    EXPECT_NEAR(placed.tip.y, c.tip.y, 1.0f);
    const Vec2 direction = glm::normalize(c.direction);
    EXPECT_NEAR(placed.direction.x, direction.x, 0.05f);
    EXPECT_NEAR(placed.direction.y, direction.y, 0.05f);
  }
}

// A phone's pointer area is a strip between the HUD's lines: the pointer keeps to y 430-470.
TEST(PointerPlacementTest, APlaceOnScreenOutsideAStripHasTheArrowAtTheStripsNearestPointPointingOnAtIt) {
  const engine::Rect strip{{100.0f, 400.0f}, {1400.0f, 100.0f}};
  struct Case {
    const char* name;
    Vec3 target;
    Vec2 tip;
    Vec2 direction;
  };
  const Case cases[] = {
      // seen from the strip's middle it lies mostly to the right: a sideways arrow
      {"just below, a little right", {6, -2, 30}, {956, 430}, {0, -1}},
      {"on the ground ahead, left", {-5, -10, 50}, {722, 430}, {0, -1}},
      {"above, right", {5, 10, 50}, {878, 470}, {0, 1}},
      {"beside it, by the screen's right edge", {25, 0, 25}, {1470, 450}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const render::PointerPlacement placed = render::PlacePointer(c.target, kView, kScreen, strip, 30.0f);
    EXPECT_TRUE(placed.inView);
    EXPECT_NEAR(placed.tip.x, c.tip.x, 1.0f);
    EXPECT_NEAR(placed.tip.y, c.tip.y, 1.0f);
    EXPECT_NEAR(placed.direction.x, c.direction.x, 0.05f);
    EXPECT_NEAR(placed.direction.y, c.direction.y, 0.05f);
  }
}

}  // namespace
