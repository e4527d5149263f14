#pragma once
// What the quest contents share: the progress texts, the hub's quest display, the end of a
// completed quest and the bike reset.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {
class PhysicsBody;
}

namespace game {

class Controllers;
struct Quest;

/// Replaces each "{N}" of `pattern` by argument N ("COLLECTED : {0}/{1}"); a placeholder
/// without an argument stays as written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string> args);
/// A number as the player reads it: shortest exact form, no trailing zeros (3, 2.5).
std::string DecimalText(float value);

/// The scene's hub, or nullptr with one error line naming `who`.
Controllers* QuestHub(std::string_view who);
/// The list quest that runs (`Quests[CurrentQuest]`), or nullptr with one error line.
Quest* CurrentListQuest(Controllers& hub, std::string_view who);

/// Shows the hub's progress line with `text`.
void ShowStats(Controllers& hub, const std::string& text);
void HideStats(Controllers& hub);

/// Ends `quest` as completed, in this order: task-complete sound, quest targets shown,
/// `QuestPending` cleared, completed event (no quest is active afterwards), progress line and
/// time bar hidden, level-complete panel at once (no level-complete sound, no delay).
void CompleteQuest(Controllers& hub, Quest& quest, std::string_view who);

/// Stops the bike of `body` dead by switching its object off and at once on again. A bike
/// that was being ridden stays ridable (switching it off parks it).
void ResetBike(engine::PhysicsBody& body);

}  // namespace game
