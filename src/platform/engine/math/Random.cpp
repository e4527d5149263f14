#include "platform/engine/math/Random.h"

#include <algorithm>
#include <random>

namespace engine::Random {

namespace {

// The standard fixes mt19937's output exactly; its distributions are not fixed, so the
// range reductions below are our own.
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace

void Seed(std::uint32_t seed) { Generator().seed(seed); }

int Range(int min, int max) {
  if (min >= max) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);  // 1 .. 2^32-1
  // Rejection keeps every value equally likely: draws at or above the largest multiple of
  // `span` would favour the low values.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Range(float min, float max) {
  const double t = static_cast<double>(Generator()()) / 4294967295.0;  // [0, 1]
  const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

float Value() { return Range(0.0f, 1.0f); }

}  // namespace engine::Random
