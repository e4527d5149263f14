/*
 * Turns a fill shape, a start and an amount into triangles covering the visible part of a unit
 * square. FillTriangles first settles the amount and the start, then appends one rectangle for the
 * straight fills or a fan for the turning ones. The fan comes from AddSweep, which asks ExitPoint
 * where its rays meet the square's edge. The one state kept between calls is the set of bad starts
 * already logged.
 */
#include "platform/render/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/trace/Log.h"

namespace render {

using engine::FillShape;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

void AddRect(std::vector<Vec2>& out, Vec2 min, Vec2 max) {
  out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Where a ray from `centre` (inside the unit square) leaves it.
Vec2 ExitPoint(Vec2 centre, float angle) {
  const Vec2 direction{std::cos(angle), std::sin(angle)};
  // An axis the ray hardly moves along is skipped, which avoids dividing by nearly zero; the
  // nearest side wins. From (0.5, 0.5) at angle 0 only x counts, so t is 0.5 and the exit is (1,
  // 0.5).
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    if (direction[axis] > 1e-6f) t = std::min(t, (1.0f - centre[axis]) / direction[axis]);
    else if (direction[axis] < -1e-6f) t = std::min(t, -centre[axis] / direction[axis]);
  }
  return centre + direction * t;
}

// A fan from `centre` over the square's boundary from `start` through `sweep` radians; the
// corners inside the sweep are points of their own so the edges stay straight.
void AddSweep(std::vector<Vec2>& out, Vec2 centre, float start, float sweep) {
  // Turns are distances from `start` in the sweep's own direction, so one ascending sort serves
  // both signs.
  std::vector<float> turns = {0.0f, std::abs(sweep)};
  const float sign = sweep < 0.0f ? -1.0f : 1.0f;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    const Vec2 offset = corner - centre;
    // The centre of a corner fill is itself a corner, which has no direction from there.
    if (glm::length(offset) < 1e-6f) continue;
    // fmod keeps the sign of its first argument, so a negative turn is brought up by a full circle
    // below.
    float turn = std::fmod(sign * (std::atan2(offset.y, offset.x) - start), 2.0f * kPi);
    if (turn < 0.0f) turn += 2.0f * kPi;
    if (turn > 0.0f && turn < std::abs(sweep)) turns.push_back(turn);
  }
  std::sort(turns.begin(), turns.end());
  // A full ring has the turns 0, 45, 135, 225, 315 and 360 degrees, hence five triangles.
  for (std::size_t i = 0; i + 1 < turns.size(); ++i)
    out.insert(out.end(), {centre, ExitPoint(centre, start + sign * turns[i]), ExitPoint(centre, start + sign * turns[i + 1])});
}

int CheckedStart(FillShape shape, int start) {
  const int count = shape == FillShape::Horizontal || shape == FillShape::Vertical ? 2 : 4;
  if (start >= 0 && start < count) return start;
  static std::set<std::pair<int, int>> reported;
  if (reported.insert({static_cast<int>(shape), start}).second)
    engine::Log::Error("image fill start " + std::to_string(start) + " is out of range for its fill shape (0 to " +
                       std::to_string(count - 1) + "): filling from 0");
  return 0;
}

}  // namespace

std::vector<Vec2> FillTriangles(FillShape shape, int start, bool clockwise, float amount) {
  std::vector<Vec2> out;
  // Only NaN differs from itself; clamp would let it through, so it reads as 0 here.
  amount = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  start = CheckedStart(shape, start);
  if (amount <= 0.0f) return out;
  // clockwise on screen (y up) is a falling angle
  const float direction = clockwise ? -1.0f : 1.0f;
  switch (shape) {
    case FillShape::Horizontal:
      AddRect(out, {start == 0 ? 0.0f : 1.0f - amount, 0.0f}, {start == 0 ? amount : 1.0f, 1.0f});
      break;
    case FillShape::Vertical:
      AddRect(out, {0.0f, start == 0 ? 0.0f : 1.0f - amount}, {1.0f, start == 0 ? amount : 1.0f});
      break;
    case FillShape::Corner: {
      const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float inward[4] = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
      // The quarter turn is centred on the diagonal: bottom left clockwise starts at 45 + 45 = 90
      // degrees and falls to 0.
      AddSweep(out, corners[start], inward[start] - direction * 0.25f * kPi, direction * 0.5f * kPi * amount);
      break;
    }
    case FillShape::HalfDisc: {
      const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float inward[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
      AddSweep(out, edges[start], inward[start] - direction * 0.5f * kPi, direction * kPi * amount);
      break;
    }
    case FillShape::Ring: {
      const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
      AddSweep(out, {0.5f, 0.5f}, starts[start], direction * 2.0f * kPi * amount);
      break;
    }
  }
  return out;
}

}  // namespace render
