#pragma once
// Each finished level's best time and stars, kept in the preference store under keys of our
// own: a reason to play a level again.
#include <string>

namespace game {

struct LevelRecord {
  /// Whole seconds of the fastest finish; 0 while the level was never finished.
  int bestSeconds = 0;
  /// 1 to 3 for a finished level, 0 before.
  int stars = 0;
};

/// Three stars with at least half of the level's time left, two with a quarter, else one.
int StarsForTimeLeft(float secondsLeft, float limitSeconds);

/// "M:SS".
std::string MinutesAndSeconds(int seconds);

/// `level` counts from 1 within `mode`.
LevelRecord ReadLevelRecord(int mode, int level);
/// Keeps the faster time and the more stars of this finish and the stored record; returns the
/// record now stored.
LevelRecord StoreLevelFinish(int mode, int level, int seconds, int stars);

/// "BEST 1:05  STARS 2/3", or "" for a level never finished.
std::string RecordText(const LevelRecord& record);

}  // namespace game
