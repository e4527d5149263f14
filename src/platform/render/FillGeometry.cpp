#include "platform/render/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/trace/Log.h"

namespace render {

using engine::FillMethod;
using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265358979f;

void AddRect(std::vector<Vec2>& out, Vec2 min, Vec2 max) {
  out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Where a ray from `centre` (inside the unit square) leaves it.
Vec2 ExitPoint(Vec2 centre, float angle) {
  const Vec2 direction{std::cos(angle), std::sin(angle)};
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
  std::vector<float> turns = {0.0f, std::abs(sweep)};
  const float sign = sweep < 0.0f ? -1.0f : 1.0f;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    const Vec2 offset = corner - centre;
    if (glm::length(offset) < 1e-6f) continue;
    float turn = std::fmod(sign * (std::atan2(offset.y, offset.x) - start), 2.0f * kPi);
    if (turn < 0.0f) turn += 2.0f * kPi;
    if (turn > 0.0f && turn < std::abs(sweep)) turns.push_back(turn);
  }
  std::sort(turns.begin(), turns.end());
  for (std::size_t i = 0; i + 1 < turns.size(); ++i)
    out.insert(out.end(), {centre, ExitPoint(centre, start + sign * turns[i]), ExitPoint(centre, start + sign * turns[i + 1])});
}

int CheckedOrigin(FillMethod method, int origin) {
  const int count = method == FillMethod::Horizontal || method == FillMethod::Vertical ? 2 : 4;
  if (origin >= 0 && origin < count) return origin;
  static std::set<std::pair<int, int>> reported;
  if (reported.insert({static_cast<int>(method), origin}).second)
    engine::Log::Error("image fill origin " + std::to_string(origin) + " is out of range for its fill method (0 to " +
                       std::to_string(count - 1) + "): filling from 0");
  return 0;
}

}  // namespace

std::vector<Vec2> FillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
  std::vector<Vec2> out;
  amount = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  origin = CheckedOrigin(method, origin);
  if (amount <= 0.0f) return out;
  // clockwise on screen (y up) is a falling angle
  const float direction = clockwise ? -1.0f : 1.0f;
  switch (method) {
    case FillMethod::Horizontal:
      AddRect(out, {origin == 0 ? 0.0f : 1.0f - amount, 0.0f}, {origin == 0 ? amount : 1.0f, 1.0f});
      break;
    case FillMethod::Vertical:
      AddRect(out, {0.0f, origin == 0 ? 0.0f : 1.0f - amount}, {1.0f, origin == 0 ? amount : 1.0f});
      break;
    case FillMethod::Radial90: {
      const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float inward[4] = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
      AddSweep(out, corners[origin], inward[origin] - direction * 0.25f * kPi, direction * 0.5f * kPi * amount);
      break;
    }
    case FillMethod::Radial180: {
      const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      const float inward[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
      AddSweep(out, edges[origin], inward[origin] - direction * 0.5f * kPi, direction * kPi * amount);
      break;
    }
    case FillMethod::Radial360: {
      const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
      AddSweep(out, {0.5f, 0.5f}, starts[origin], direction * 2.0f * kPi * amount);
      break;
    }
  }
  return out;
}

}  // namespace render
