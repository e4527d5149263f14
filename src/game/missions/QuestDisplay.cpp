/*
 * Helpers that the quest components call to format progress texts, reach the hub and its current
 * quest, and end a quest. They keep no state of their own and work on the Controllers object
 * handed to them. Callers get it from QuestHub, which may return nullptr, and must check it before
 * passing it on as a reference. A missing sound manager, label or panel is skipped, so a quest can
 * still be completed without it.
 */
#include "game/missions/QuestDisplay.h"

#include <charconv>
#include <vector>

#include "game/core/GameManager.h"
#include "game/frontend/SoundManager.h"
#include "game/missions/QuestObjects.h"
#include "game/player/Controllers.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/bike/BikeController.h"

namespace game {

// Goes through the pattern once from left to right. Inserted arguments are not scanned again, so a
// brace inside one is kept: "{0}/{1}" with "2" and "5" gives "2/5".
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> args) {
  const std::vector<std::string> values(args);
  std::string out;
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t open = pattern.find('{', at);
    // Without an opening brace, close becomes npos too, so one test below covers both the end of
    // the placeholders and a brace that is never closed; the rest is copied as it stands.
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      out += pattern.substr(at);
      break;
    }
    out += pattern.substr(at, open - at);
    const std::string_view digits = pattern.substr(open + 1, close - open - 1);
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The number must fill the whole space between the braces and name an existing argument. "{}",
    // "{1x}" and, with two arguments, "{2}" are copied unchanged.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && index < values.size())
      out += values[index];
    else
      out += pattern.substr(open, close - open + 1);
    at = close + 1;
  }
  return out;
}

std::string DecimalText(float value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the string is built from the returned end pointer; 32
  // characters are enough for the shortest form of a float.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

Controllers* QuestHub(std::string_view who) {
  Controllers* hub = Controllers::Instance.Get();
  if (!hub) engine::Log::Error(std::string(who) + ": Controllers is not initialized");
  return hub;
}

Quest* CurrentListQuest(Controllers& hub, std::string_view who) {
  const int index = Controllers::CurrentQuest;
  if (index < 0 || index >= static_cast<int>(hub.Quests.size())) {
    engine::Log::Error(std::string(who) + ": no quest at index " + std::to_string(index) + " (the list holds " +
                       std::to_string(hub.Quests.size()) + ")");
    return nullptr;
  }
  // Points at the hub's own entry, so changes made through it, such as ending the quest, reach the
  // list.
  return &hub.Quests[index];
}

void ShowStats(Controllers& hub, const std::string& text) {
  if (engine::SceneObject* stats = hub.StatsObject.Get()) stats->SetActive(true);
  else engine::Log::Error("Controllers: StatsObject is missing, quest progress is not shown");
  if (engine::Text* label = hub.StatsText.Get()) label->SetText(text);
  else engine::Log::Error("Controllers: StatsText is missing, quest progress is not shown");
}

void HideStats(Controllers& hub) {
  if (engine::SceneObject* stats = hub.StatsObject.Get()) stats->SetActive(false);
}

void CompleteQuest(Controllers& hub, Quest& quest, std::string_view who) {
  SoundManager* sounds = SoundManager::Instance.Get();
  if (sounds) sounds->PlayTaskCompleteSound();
  else engine::Log::Error(std::string(who) + ": SoundManager is not initialized, no task-complete sound");
  // Brings back the targets that were hidden when the quest started; Current logs the error itself
  // when there is no set.
  if (QuestObjects* targets = QuestObjects::Current()) targets->EnableAllObjects();
  hub.QuestPending = false;
  quest.SetActive(false, AnalyticEventType::Completed);
  HideStats(hub);
  if (engine::SceneObject* bar = hub.TimeBar.Get()) bar->SetActive(false);
  if (GameManager* manager = GameManager::Instance.Get()) manager->ShowPanel(manager->LevelCompletePanel.Get());
  else engine::Log::Error(std::string(who) + ": GameManager is not initialized, the level-complete panel is not shown");
}

void ResetBike(engine::PhysicsBody& body) {
  engine::SceneObject& bike = body.GetSceneObject();
  packages::BikeController* controller = bike.Get<packages::BikeController>();
  // Must be read before the object is switched off, because that parks the bike. EnableBike is
  // started only after the object is on again, and only for a bike that was ridden.
  const bool ridden = controller && controller->IsRidden();
  bike.SetActive(false);
  bike.SetActive(true);
  if (ridden) controller->StartRoutine(controller->EnableBike(true));
}

}  // namespace game
