/*
 * Leads from the mode panel to the level panel and on to the game scene. The choices travel in
 * Constants::CurrentMode and Constants::CurrentLevel, which outlive this screen. SelectMode and
 * BackToMode swap the two panels, while SelectLevel stores the level and starts the game through
 * the loading scene.
 */
#include "game/frontend/LevelSelection.h"

#include "game/core/Constants.h"
#include "game/core/SceneFlow.h"
#include "game/frontend/MenuActions.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace game {

void LevelSelection::SelectMode(int ModeNumber) {
  PlayButtonSound();
  Constants::CurrentMode = ModeNumber;
  SetActive(LevelSelectionPanel, true, *this, "LevelSelectionPanel");
  SetActive(ModePanel, false, *this, "ModePanel");
}

void LevelSelection::SelectLevel(int LevelNumber) {
  PlayButtonSound();
  // Stored before StartGame leaves the screen. The button for level 5 passes 5 and stores 4.
  Constants::CurrentLevel = LevelNumber - 1;
  StartGame();
}

// The scene depends on the current mode, so SelectMode has to have stored the player's choice by
// now.
void LevelSelection::StartGame() { LoadThroughLoadingScene(GameSceneOfCurrentMode()); }

void LevelSelection::BackToMode() {
  PlayButtonSound();
  // CurrentMode keeps its value here until another mode is picked.
  SetActive(LevelSelectionPanel, false, *this, "LevelSelectionPanel");
  SetActive(ModePanel, true, *this, "ModePanel");
}

void LevelSelection::BtnMainMenu() {
  PlayButtonSound();
  LoadThroughLoadingScene(Constants::MainMenuScene);
}

void LevelSelection::Btn_MoreFun() {
  PlayButtonSound();
  engine::Application::OpenURL(Constants::AccountLink);
}

void LevelSelection::Describe(engine::TypeBuilder<LevelSelection>& t) {
  t.Field("ModePanel", &LevelSelection::ModePanel);
  t.Field("LevelSelectionPanel", &LevelSelection::LevelSelectionPanel);
  t.Operation("SelectMode", &LevelSelection::SelectMode);
  t.Operation("SelectLevel", &LevelSelection::SelectLevel);
  t.Operation("BackToMode", &LevelSelection::BackToMode);
  t.Operation("BtnMainMenu", &LevelSelection::BtnMainMenu);
  t.Operation("Btn_MoreFun", &LevelSelection::Btn_MoreFun);
}
ENGINE_REGISTER_COMPONENT(LevelSelection)

}  // namespace game
