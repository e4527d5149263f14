/*
 * Draws whole and fractional numbers from a seeded generator. The free functions forward to one
 * shared sequence, built on first use, so each of their draws shifts the results of later ones.
 * The seed is stored beside that sequence because the generator cannot report it.
 */
#include "platform/engine/math/Random.h"

#include <algorithm>

namespace engine::Random {

namespace {

struct Shared {
  Sequence sequence;
  std::uint32_t seed = 5489u;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

}  // namespace

int Sequence::Range(int min, int max) {
  if (min >= max) return min;
  // Widening to 64 bits first keeps max - min from overflowing int. For Range(0, 3) the limit
  // below is 4294967295, so just one of the 2^32 possible draws is rejected.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);  // 1 .. 2^32-1
  // Rejection keeps every value equally likely: draws at or above the largest multiple of
  // `span` would favour the low values.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t draw;
  do {
    draw = generator_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Sequence::Range(float min, float max) {
  const double t = static_cast<double>(generator_()) / 4294967295.0;  // [0, 1]
  const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding to float could step past an end, and clamp needs its bounds in order even when max <
  // min.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

void Seed(std::uint32_t seed) {
  TheShared().sequence.Seed(seed);
  TheShared().seed = seed;
}

std::uint32_t CurrentSeed() { return TheShared().seed; }

int Range(int min, int max) { return TheShared().sequence.Range(min, max); }

float Range(float min, float max) { return TheShared().sequence.Range(min, max); }

float Value() { return Range(0.0f, 1.0f); }

}  // namespace engine::Random
