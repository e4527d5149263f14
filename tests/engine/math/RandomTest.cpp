#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <set>
#include <vector>

#include "platform/engine/math/Random.h"

namespace engine {
namespace {

std::vector<int> Draws(int count, int min, int max) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(Random::Range(min, max));
  return values;
}

// Fixed numbers, so that a change of generator or range reduction (or a standard library
// whose distributions differ) shows up here instead of as replays that diverge.
TEST(RandomTest, SeedGivesTheSameSequenceEverywhere) {
  Random::Seed(12345);
  EXPECT_EQ(Draws(8, 0, 1000), (std::vector<int>{690, 381, 685, 553, 284, 737, 710, 158}));
  Random::Seed(12345);
  EXPECT_EQ(Draws(8, 0, 1000), (std::vector<int>{690, 381, 685, 553, 284, 737, 710, 158})) << "reseeding restarts the sequence";
  Random::Seed(12346);
  EXPECT_NE(Draws(8, 0, 1000), (std::vector<int>{690, 381, 685, 553, 284, 737, 710, 158}));
}

TEST(RandomTest, WholeNumbersStayInRange) {
  struct Case {
    int min;
    int max;
    std::set<int> expected;  // every value that must come up; empty: only check bounds
  } cases[] = {
      {0, 1, {0}},
      {5, 5, {5}},
      {7, 3, {7}},
      {-1, 0, {-1}},
      {-3, 3, {-3, -2, -1, 0, 1, 2}},
      {INT_MIN, INT_MIN + 2, {INT_MIN, INT_MIN + 1}},
      {INT_MAX - 2, INT_MAX, {INT_MAX - 2, INT_MAX - 1}},
      {INT_MIN, INT_MAX, {}},
  };
  Random::Seed(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
    std::set<int> seen;
    for (const int value : Draws(2000, c.min, c.max)) {
      seen.insert(value);
      if (c.min < c.max) {
        EXPECT_GE(value, c.min);
        EXPECT_LT(value, c.max);
      }
    }
    if (!c.expected.empty()) {
      EXPECT_EQ(seen, c.expected);
    }
  }
}

TEST(RandomTest, FloatsIncludeBothEnds) {
  struct Case {
    float min;
    float max;
  } cases[] = {{0.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.0f}, {-1e30f, 1e30f}, {0.1f, 0.2f}};
  Random::Seed(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
    const float low = std::min(c.min, c.max);
    const float high = std::max(c.min, c.max);
    for (int i = 0; i < 2000; ++i) {
      const float value = Random::Range(c.min, c.max);
      EXPECT_GE(value, low);
      EXPECT_LE(value, high);
    }
  }
}

}  // namespace
}  // namespace engine
