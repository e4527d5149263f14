#pragma once
// The quest-objects holder (the quest targets of a level), reached through its registered
// type and operations so the vehicle sequences work with or without it in the scene.
namespace game::QuestObjectsLink {

/// Calls the holder's `DisableAllObjects` / `EnableAllObjects`; one error line when the scene
/// has no holder.
void DisableAllObjects();
void EnableAllObjects();
/// Switches the holder's sixth child (index 5); one error line when it or the holder is missing.
void SetSixthChildActive(bool active);

}  // namespace game::QuestObjectsLink
