/*
 * Fills the result panel each time it is enabled: it reads the current level's countdown, turns it
 * into a time and stars, stores them and writes three lines of text. The countdown belongs to the
 * level object, so CurrentLevel must still point at the finished level.
 */
#include "game/core/LevelResult.h"

#include <algorithm>
#include <cmath>

#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/TimeManager.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value, const char* what) {
  if (engine::Text* label = text.Get()) label->SetText(value);
  else engine::Log::Error(std::string("LevelResult: ") + what + " is not assigned");
}

}  // namespace

void LevelResult::OnEnable() {
  const LevelManager* levels = Levels.Get();
  engine::SceneObject* level = levels ? levels->CurrentLevelChild() : nullptr;
  const TimeManager* clock = level ? level->Get<TimeManager>() : nullptr;
  if (!clock) {
    engine::Log::Error("LevelResult: the current level has no countdown, the finish is not recorded");
  } else {
    // TotalSeconds serves as the time left; it is held at 0 so that an overrun clock cannot lower
    // the limit computed below.
    const float left = std::max(0.0f, clock->TotalSeconds);
    // a finish inside the first second counts as one, as the record keeps it
    const int taken = std::max(1, static_cast<int>(std::lround(clock->ElapsedSeconds())));
    // The limit is rebuilt as elapsed plus left: 45 s used and 75 left make 120, a share of 0.625
    // and three stars.
    const int stars = StarsForTimeLeft(left, clock->ElapsedSeconds() + left);
    // Stored before the text is built, so BEST already includes this finish. Records count levels
    // from 1, hence the + 1.
    const LevelRecord best = StoreLevelFinish(Constants::CurrentMode, Constants::CurrentLevel + 1, taken, stars);
    Write(TimeText, "TIME " + MinutesAndSeconds(taken) + "   BEST " + MinutesAndSeconds(best.bestSeconds), "TimeText");
    Write(StarsText, "STARS " + std::to_string(stars) + "/3", "StarsText");
    engine::Log::Info("Level " + std::to_string(Constants::CurrentMode) + "-" +
                      std::to_string(Constants::CurrentLevel + 1) + " finished in " + std::to_string(taken) +
                      " s with " + std::to_string(stars) + " stars");
  }
  const GameManager* manager = GameManager::Instance.Get();
  // Counts only coins already stored when the panel opens, so a reward has to be paid before that.
  // This part runs even when the level has no countdown.
  const int earned = manager ? manager->CoinsEarnedInLevel() : 0;
  Write(CoinsText,
        "COINS +" + std::to_string(earned) + "   TOTAL " +
            std::to_string(engine::Prefs::GetInt(Constants::CoinsKey, 0)),
        "CoinsText");
}

void LevelResult::Describe(engine::TypeBuilder<LevelResult>& t) {
  t.Field("Levels", &LevelResult::Levels);
  t.Field("TimeText", &LevelResult::TimeText);
  t.Field("StarsText", &LevelResult::StarsText);
  t.Field("CoinsText", &LevelResult::CoinsText);
}
ENGINE_REGISTER_COMPONENT(LevelResult)

}  // namespace game
