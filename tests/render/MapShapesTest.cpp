#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/MapShapes.h"

using engine::Vec2;

namespace {

// A 100 px map of 100 m at (10, 20) on screen, following someone at (50, 50) who heads east.
engine::MapPicture MapHeadingEast() {
  engine::MapPicture map;
  map.metresAcross = 100.0f;
  map.centre = {50.0f, 50.0f};
  map.heading = {1.0f, 0.0f};
  return map;
}
const engine::Rect kPixels{{10.0f, 20.0f}, {100.0f, 100.0f}};

bool Inside(Vec2 p) { return p.x >= 9.99f && p.y >= 19.99f && p.x <= 110.01f && p.y <= 120.01f; }

TEST(MapShapesTest, EverythingStaysInsideTheMapAndTheHeadingPointsUp) {
  engine::MapPicture map = MapHeadingEast();
  map.streets = {{{-500.0f, 50.0f}, {500.0f, 50.0f}}, {{50.0f, -500.0f}, {50.0f, 500.0f}}, {{900.0f, 0.0f}, {900.0f, 9.0f}}};
  map.dots = {{60.0f, 50.0f}, {2000.0f, 0.0f}};
  map.hasGoal = true;
  map.goal = {1050.0f, 50.0f};  // a kilometre east: straight ahead, beyond the top edge
  const auto shapes = render::MapShapes(map, kPixels, 1.0f);
  ASSERT_EQ(shapes.size(), 5u);  // ground, streets, traffic, goal, the arrow
  for (const auto& shape : shapes)
    for (const Vec2 p : shape.points) EXPECT_TRUE(Inside(p)) << p.x << ", " << p.y;
  EXPECT_EQ(shapes[1].points.size(), 12u) << "two streets cross the map, the third lies off it";
  EXPECT_EQ(shapes[2].points.size(), 6u) << "one dot on the map";
  // the dot 10 m east, ahead of him, shows 10 px above the middle
  EXPECT_NEAR((shapes[2].points[0].y + shapes[2].points[2].y) / 2, 80.0f, 0.01f);
  EXPECT_NEAR((shapes[2].points[0].x + shapes[2].points[2].x) / 2, 60.0f, 0.01f);
  // the goal sits at the top edge, over the middle
  float top = 0.0f, left = 1e9f, right = -1e9f;
  for (const Vec2 p : shapes[3].points) {
    top = std::max(top, p.y);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  EXPECT_GT(top, 115.0f);
  EXPECT_NEAR((left + right) / 2, 60.0f, 0.01f);
}

}  // namespace
