#pragma once
// The game's random numbers: one seedable generator that gives the same sequence for the
// same seed on every machine and standard library (headless runs replay exactly).
#include <cstdint>
#include <random>

namespace engine::Random {

/// A sequence of its own, for a system whose draws must not shift everyone else's (the
/// traffic draws thousands, whether or not a script asked for it).
class Sequence {
 public:
  explicit Sequence(std::uint32_t seed = 5489u) : generator_(seed) {}
  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  /// A whole number in [min, max), every value equally likely; `min` when min >= max.
  int Range(int min, int max);
  /// A number in [min, max], both ends included (also when max < min).
  float Range(float min, float max);

 private:
  // the standard fixes mt19937's output exactly; its distributions are not fixed, so the
  // range reductions are our own
  std::mt19937 generator_;
};

/// Restarts the sequence. Until the first call the generator is seeded with 5489.
void Seed(std::uint32_t seed);
/// The seed the sequence last restarted with.
std::uint32_t CurrentSeed();

/// A whole number in [min, max), every value equally likely; `min` when min >= max.
int Range(int min, int max);

/// A number in [min, max], both ends included (also when max < min).
float Range(float min, float max);

/// A number in [0, 1], both ends included.
float Value();

}  // namespace engine::Random
