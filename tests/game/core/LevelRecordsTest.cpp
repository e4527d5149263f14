/*
 * Checks how the time left becomes stars and how the best time and star count of a level are
 * stored, merged and shown. Records are kept apart by mode and level.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/core/LevelRecords.h"
#include "platform/engine/storage/Prefs.h"

using namespace game;

namespace {

class LevelRecordsTest : public gametest::GameTest {};

TEST_F(LevelRecordsTest, StarsCountTheShareOfTheTimeLeft) {
  struct Case {
    float left, limit;
    int stars;
  };
  // Half of the limit is enough for three stars and a quarter for two. Any finish earns at least
  // one, also when the limit is 0.
  const Case cases[] = {{60, 120, 3}, {59.9f, 120, 2}, {30, 120, 2}, {29.9f, 120, 1}, {0, 120, 1}, {5, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " of " + std::to_string(c.limit));
    EXPECT_EQ(StarsForTimeLeft(c.left, c.limit), c.stars);
  }
}

TEST_F(LevelRecordsTest, ARecordKeepsTheFastestTimeAndTheMostStarsOfItsOwnLevel) {
  EXPECT_EQ(RecordText(ReadLevelRecord(1, 3)), "");
  struct Finish {
    int seconds, stars;
    const char* shown;
  };
  // Time and stars improve separately: 70 seconds is slower than 65 but raises the stars to 3, and
  // 9 seconds then takes the time while its single star changes nothing.
  const Finish finishes[] = {{65, 2, "BEST 1:05  STARS 2/3"}, {70, 3, "BEST 1:05  STARS 3/3"}, {9, 1, "BEST 0:09  STARS 3/3"}};
  for (const Finish& f : finishes) {
    SCOPED_TRACE(f.shown);
    StoreLevelFinish(1, 3, f.seconds, f.stars);
    EXPECT_EQ(RecordText(ReadLevelRecord(1, 3)), f.shown);
  }
  // the same level of the other mode and the next level of this one keep their own
  EXPECT_EQ(RecordText(ReadLevelRecord(2, 3)), "");
  EXPECT_EQ(RecordText(ReadLevelRecord(1, 4)), "");
}

TEST_F(LevelRecordsTest, ADamagedRecordShowsNothingAndTheNextFinishMendsIt) {
  engine::Prefs::SetInt("Best Time Mode 1 Level 2", 40);
  engine::Prefs::SetInt("Stars Mode 1 Level 2", 0);
  EXPECT_EQ(RecordText(ReadLevelRecord(1, 2)), "");
  engine::Prefs::SetInt("Stars Mode 1 Level 2", 9);
  engine::Prefs::SetInt("Best Time Mode 1 Level 2", -5);
  EXPECT_EQ(RecordText(ReadLevelRecord(1, 2)), "");
  // The damaged -5 and 9 must not win as fastest time and most stars, so this finish replaces
  // both.
  StoreLevelFinish(1, 2, 50, 2);
  EXPECT_EQ(RecordText(ReadLevelRecord(1, 2)), "BEST 0:50  STARS 2/3");
}

}  // namespace
