/*
 * Converts a map picture into lists of coloured triangles in screen pixels. MapShapes sets up one
 * transform, `place`, that turns the ground so the heading points up, and passes streets, dots and
 * goal through it. Streets are cut by Clip, while squares are kept or dropped whole. The list runs
 * from the ground square to the player's arrow, so drawing it in order puts the arrow on top.
 */
#include "platform/render/MapShapes.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

using engine::Vec2;

const engine::Color kGround{0.08f, 0.10f, 0.12f, 0.72f};
const engine::Color kStreet{0.62f, 0.64f, 0.68f, 0.9f};
const engine::Color kTraffic{0.95f, 0.85f, 0.25f, 1.0f};
const engine::Color kGoal{1.0f, 0.3f, 0.8f, 1.0f};
const engine::Color kPlayer{1.0f, 1.0f, 1.0f, 1.0f};

// The corners must follow each other round the outline, since a and c form the shared diagonal.
void Quad(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Liang-Barsky: the part of a-b inside the box [low, high], if any.
bool Clip(Vec2& a, Vec2& b, Vec2 low, Vec2 high) {
  float t0 = 0.0f, t1 = 1.0f;
  const Vec2 d = b - a;
  // The sides are left, right, bottom and top; a negative p enters through that side and a
  // positive one leaves. From (-5, 5) to (15, 5) in a box from 0 to 10, t0 is 0.25 and t1 is 0.75,
  // giving x from 0 to 10.
  const float p[4] = {-d.x, d.x, -d.y, d.y};
  const float q[4] = {a.x - low.x, high.x - a.x, a.y - low.y, high.y - a.y};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the line is either wholly outside it or not limited by it.
    if (p[i] == 0.0f) {
      if (q[i] < 0.0f) return false;
      continue;
    }
    const float t = q[i] / p[i];
    if (p[i] < 0.0f) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const Vec2 start = a;
  a = start + d * t0;
  b = start + d * t1;
  return true;
}

}  // namespace

std::vector<ColoredTriangles> MapShapes(const engine::MapPicture& map, const engine::Rect& pixels, float scale) {
  std::vector<ColoredTriangles> shapes;
  if (pixels.size.x <= 0.0f || pixels.size.y <= 0.0f || map.metresAcross <= 0.0f) return shapes;
  const Vec2 middle = pixels.min + pixels.size * 0.5f;
  // The width alone sets the scale for both axes: 200 pixels for 400 metres is 0.5 pixels a metre.
  const float perMetre = pixels.size.x / map.metresAcross;
  const float length = glm::length(map.heading);
  // Without a heading, +z on the ground points up.
  const Vec2 up = length > 0.0f ? map.heading / length : Vec2(0.0f, 1.0f);
  const Vec2 right(up.y, -up.x);  // on the ground, right of the heading
  // ground (x, z) to screen pixels (y up), the heading pointing up
  const auto place = [&](Vec2 ground) {
    const Vec2 offset = ground - map.centre;
    return middle + Vec2(glm::dot(offset, right), glm::dot(offset, up)) * perMetre;
  };
  const Vec2 low = pixels.min, high = pixels.Max();

  ColoredTriangles ground{kGround, {}};
  Quad(ground.points, low, {high.x, low.y}, high, {low.x, high.y});
  shapes.push_back(std::move(ground));

  ColoredTriangles streets{kStreet, {}};
  const float half = std::max(1.0f, 1.5f * scale);
  for (const auto& [from, to] : map.streets) {
    Vec2 a = place(from), b = place(to);
    // A street that shrinks to a point has no direction, and normalising it would divide by zero.
    if (!Clip(a, b, low, high) || a == b) continue;
    const Vec2 across = glm::normalize(Vec2(-(b - a).y, (b - a).x)) * half;
    Quad(streets.points, a - across, b - across, b + across, a + across);
  }
  shapes.push_back(std::move(streets));

  const auto square = [&](ColoredTriangles& into, Vec2 at, float size) {
    const Vec2 h(size * 0.5f);
    // A square that would cross the edge is left out whole, not clipped.
    if (at.x - h.x < low.x || at.y - h.y < low.y || at.x + h.x > high.x || at.y + h.y > high.y) return;
    Quad(into.points, at - h, {at.x + h.x, at.y - h.y}, at + h, {at.x - h.x, at.y + h.y});
  };
  ColoredTriangles traffic{kTraffic, {}};
  for (const Vec2 dot : map.dots) square(traffic, place(dot), std::max(2.0f, 3.0f * scale));
  shapes.push_back(std::move(traffic));

  if (map.hasGoal) {
    // beyond the edge it stays on the edge, in its direction from the middle
    const float mark = std::max(4.0f, 7.0f * scale);
    Vec2 at = place(map.goal) - middle;
    const Vec2 room = pixels.size * 0.5f - Vec2(mark * 0.6f);
    // Dividing by the larger ratio keeps the direction: (200, 50) with room for 90 each way
    // becomes (90, 22.5). The room leaves out 0.6 of the mark, a little over its half, so `square`
    // does not drop it.
    const float beyond = std::max(std::abs(at.x) / room.x, std::abs(at.y) / room.y);
    if (beyond > 1.0f) at /= beyond;
    ColoredTriangles goal{kGoal, {}};
    square(goal, middle + at, mark);
    shapes.push_back(std::move(goal));
  }

  const float arrow = std::max(5.0f, 8.0f * scale);
  ColoredTriangles player{kPlayer, {}};
  // Two triangles share the tip and a notch in the tail, which gives an arrowhead.
  player.points = {middle + Vec2(0.0f, arrow), middle + Vec2(-arrow * 0.6f, -arrow * 0.7f), middle + Vec2(0.0f, -arrow * 0.3f),
                   middle + Vec2(0.0f, arrow), middle + Vec2(0.0f, -arrow * 0.3f), middle + Vec2(arrow * 0.6f, -arrow * 0.7f)};
  shapes.push_back(std::move(player));
  return shapes;
}

}  // namespace render
