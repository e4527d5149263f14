/*
 * Runs the countdown from the per-frame Update: DisplayTime checks the time left, takes the
 * frame's time off it, adds the same amount to elapsed_ and redraws the text. Once the time is
 * used up it calls GameManager::GameOver and destroys the component. While TimerOn is false,
 * DisplayTime changes nothing.
 */
#include "game/core/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "game/core/GameManager.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {
// The "00" pattern: whole number, at least two digits, zero padded.
std::string TwoDigits(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%02.0f", static_cast<double>(value));
  return text;
}
}  // namespace

std::string TimeManager::Format(float minutes, float seconds) { return TwoDigits(minutes) + " : " + TwoDigits(seconds); }

void TimeManager::DisplayTime() {
  if (!TimerOn) return;
  // The negated comparison also ends the countdown for NaN, which would otherwise run on for ever.
  if (!(static_cast<double>(TotalSeconds) > 0.9)) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->GameOver();
    else engine::Log::Error("TimeManager: there is no GameManager to end the level");
    engine::Destroy(this);
    return;
  }
  TotalSeconds -= engine::Time::FrameSeconds();
  elapsed_ += engine::Time::FrameSeconds();
  ShowTime();
}

void TimeManager::ShowTime() {
  min = std::floor(TotalSeconds / 60.0f);
  // Floored because "%02.0f" rounds: 59.6 would print as 60. With 125.5 s left, min is 2 and sec
  // is 5, shown as "02 : 05".
  sec = std::floor(std::fmod(TotalSeconds, 60.0f));
  if (engine::Text* text = Timer.Get()) text->SetText(Format(min, sec));
  else engine::Log::Error("TimeManager: Timer text is not assigned");
}

void TimeManager::Describe(engine::TypeBuilder<TimeManager>& t) {
  t.Field("RewardPanel", &TimeManager::RewardPanel);
  t.Field("Timer", &TimeManager::Timer);
  t.Field("TotalSeconds", &TimeManager::TotalSeconds);
  t.Field("TimerOn", &TimeManager::TimerOn);
}
ENGINE_REGISTER_COMPONENT(TimeManager)

}  // namespace game
