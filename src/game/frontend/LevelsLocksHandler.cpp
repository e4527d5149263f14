/*
 * Brings the level buttons in line with the player's progress each time the component is enabled.
 * RefreshLocks reads the open-level count of Constants::CurrentMode, then sets the lock, record
 * text and button of each level by a shared index. ShowLevelScreen works apart from this and only
 * switches between the pages.
 */
#include "game/frontend/LevelsLocksHandler.h"

#include <string>

#include "game/core/Constants.h"
#include "game/core/LevelProgress.h"
#include "game/core/LevelRecords.h"
#include "game/frontend/MenuActions.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiText.h"

namespace game {

void LevelsLocksHandler::OnEnable() { RefreshLocks(); }

void LevelsLocksHandler::RefreshLocks() {
  // a mode without a stored count keeps the previous one
  if (!Constants::UnlockedLevelsKey(Constants::CurrentMode).empty()) UnlockedLevels = OpenLevels(Constants::CurrentMode);

  if (LevelButtons.size() < Locks.size())
    Report(*this, std::to_string(LevelButtons.size()) + " LevelButtons for " + std::to_string(Locks.size()) +
                      " Locks; the levels without a button only get their lock");
  for (std::size_t i = 0; i < Locks.size(); ++i) {
    // The count is compared with a zero-based index: with UnlockedLevels at 3, indices 0 to 2 are
    // open, which are levels 1 to 3.
    const bool unlocked = static_cast<int>(i) < UnlockedLevels;
    const std::string index = "[" + std::to_string(i) + "]";
    SetActive(Locks[i], !unlocked, *this, "Locks" + index);
    // A Records list shorter than Locks is accepted without a report. Records are read by level
    // number from 1, hence the + 1 on the index.
    if (i < Records.size())
      if (engine::Text* record = Require(Records[i], *this, "Records" + index))
        record->SetText(RecordText(ReadLevelRecord(Constants::CurrentMode, static_cast<int>(i) + 1)));
    // Comes after the lock and the record, so a level without a button still gets both.
    if (i >= LevelButtons.size()) continue;
    if (engine::Button* button = Require(LevelButtons[i], *this, "LevelButtons" + index)) button->SetEnabled(unlocked);
  }
}

void LevelsLocksHandler::ShowLevelScreen(int ScreenNumber) {
  PlayButtonSound();
  // Sets every page on each call, so page 2 of 3 shows index 1 and hides 0 and 2.
  for (std::size_t i = 0; i < LevelScreens.size(); ++i)
    SetActive(LevelScreens[i], ScreenNumber == static_cast<int>(i) + 1, *this,
              "LevelScreens[" + std::to_string(i) + "]");
}

void LevelsLocksHandler::Describe(engine::TypeBuilder<LevelsLocksHandler>& t) {
  t.Field("Locks", &LevelsLocksHandler::Locks);
  t.Field("LevelButtons", &LevelsLocksHandler::LevelButtons);
  t.Field("Records", &LevelsLocksHandler::Records);
  t.Field("LevelScreens", &LevelsLocksHandler::LevelScreens);
  t.Operation("ShowLevelScreen", &LevelsLocksHandler::ShowLevelScreen);
}
ENGINE_REGISTER_COMPONENT(LevelsLocksHandler)

}  // namespace game
