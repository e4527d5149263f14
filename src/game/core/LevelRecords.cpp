/*
 * Rates a finish, stores the best per mode and level, and formats it for display. Zero means
 * "never finished" throughout, so stored finishes are kept at 1 or more.
 */
#include "game/core/LevelRecords.h"

#include <algorithm>

#include "platform/engine/storage/Prefs.h"

namespace game {

namespace {

// Gives keys such as "Stars Mode 1 Level 3"; changing the format would orphan every record already
// stored.
std::string LevelKey(const char* what, int mode, int level) {
  return std::string(what) + " Mode " + std::to_string(mode) + " Level " + std::to_string(level);
}

}  // namespace

int StarsForTimeLeft(float secondsLeft, float limitSeconds) {
  // Written as a negation so that a NaN limit is caught along with zero and negative ones, before
  // the division.
  if (!(limitSeconds > 0.0f)) return 1;
  const float share = secondsLeft / limitSeconds;
  // With 120 s allowed, 60 left gives 0.5 and three stars, 30 left gives 0.25 and two.
  if (share >= 0.5f) return 3;
  if (share >= 0.25f) return 2;
  return 1;
}

std::string MinutesAndSeconds(int seconds) {
  seconds = std::max(0, seconds);
  const int rest = seconds % 60;
  // 65 becomes "1:05"; the extra zero is needed when the rest is below 10.
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

LevelRecord ReadLevelRecord(int mode, int level) {
  LevelRecord record;
  record.bestSeconds = std::max(0, engine::Prefs::GetInt(LevelKey("Best Time", mode, level), 0));
  record.stars = std::clamp(engine::Prefs::GetInt(LevelKey("Stars", mode, level), 0), 0, 3);
  // a time without stars (or the reverse) is a damaged record: show neither
  if (record.bestSeconds == 0 || record.stars == 0) return {};
  return record;
}

LevelRecord StoreLevelFinish(int mode, int level, int seconds, int stars) {
  LevelRecord record = ReadLevelRecord(mode, level);
  // a finish inside the first second still counts as a time
  seconds = std::max(1, seconds);
  stars = std::clamp(stars, 1, 3);
  // A stored 0 is no time at all and would win every min, so it is replaced outright.
  record.bestSeconds = record.bestSeconds == 0 ? seconds : std::min(record.bestSeconds, seconds);
  record.stars = std::max(record.stars, stars);
  engine::Prefs::SetInt(LevelKey("Best Time", mode, level), record.bestSeconds);
  engine::Prefs::SetInt(LevelKey("Stars", mode, level), record.stars);
  return record;
}

std::string RecordText(const LevelRecord& record) {
  if (record.bestSeconds == 0) return "";
  return "BEST " + MinutesAndSeconds(record.bestSeconds) + "  STARS " + std::to_string(record.stars) + "/3";
}

}  // namespace game
