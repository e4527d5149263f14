#pragma once
// The game's random numbers: one seedable generator that gives the same sequence for the
// same seed on every machine and standard library (headless runs replay exactly).
#include <cstdint>

namespace engine::Random {

/// Restarts the sequence. Until the first call the generator is seeded with 5489.
void Seed(std::uint32_t seed);

/// A whole number in [min, max), every value equally likely; `min` when min >= max.
int Range(int min, int max);

/// A number in [min, max], both ends included (also when max < min).
float Range(float min, float max);

/// A number in [0, 1], both ends included.
float Value();

}  // namespace engine::Random
