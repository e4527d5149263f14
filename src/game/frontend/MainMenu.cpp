/*
 * Turns the main menu's button presses into scene loads, opened links, quitting and panel
 * switches. Each handler plays the click first and then acts, so the click is requested while this
 * scene and its sound manager are still current. The class keeps no state: scene names and links
 * come from Constants, and the current mode is read at the moment of the press.
 */
#include "game/frontend/MainMenu.h"

#include "game/core/Constants.h"
#include "game/core/SceneFlow.h"
#include "game/frontend/MenuActions.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace game {

void MainMenu::Btn_Play() {
  PlayButtonSound();
  LoadThroughLoadingScene(GameSceneOfCurrentMode());
}

void MainMenu::Btn_Levels() {
  PlayButtonSound();
  LoadThroughLoadingScene(Constants::LevelSelectionScene);
}

void MainMenu::Btn_Quit() {
  PlayButtonSound();
  engine::Application::Quit();
}

void MainMenu::Btn_Me() {
  PlayButtonSound();
  engine::Scenes::Load(Constants::CharacterSelectionScene);
}

void MainMenu::Btn_MoreFun() {
  PlayButtonSound();
  engine::Application::OpenURL(Constants::AccountLink);
}

void MainMenu::Btn_PrivacyPolicy() {
  PlayButtonSound();
  engine::Application::OpenURL(Constants::PrivacyPolicyLink);
}

void MainMenu::Btn_RateUs() {
  PlayButtonSound();
  // The two parts are joined with nothing between them, so ThisGameLink has to end exactly where
  // the application identifier begins.
  engine::Application::OpenURL(Constants::ThisGameLink + engine::Application::Identifier());
}

void MainMenu::ShowPanel(engine::SceneObject* Panel) {
  PlayButtonSound();
  // The string is only the name that the error line gives when Panel is null; keep it equal to the
  // method's name.
  SetPanelActive(Panel, true, *this, "ShowPanel");
}

void MainMenu::HidePanel(engine::SceneObject* Panel) {
  PlayButtonSound();
  SetPanelActive(Panel, false, *this, "HidePanel");
}

void MainMenu::Describe(engine::TypeBuilder<MainMenu>& t) {
  t.Operation("Btn_Play", &MainMenu::Btn_Play);
  t.Operation("Btn_Levels", &MainMenu::Btn_Levels);
  t.Operation("Btn_Quit", &MainMenu::Btn_Quit);
  t.Operation("Btn_Me", &MainMenu::Btn_Me);
  t.Operation("Btn_MoreFun", &MainMenu::Btn_MoreFun);
  t.Operation("Btn_PrivacyPolicy", &MainMenu::Btn_PrivacyPolicy);
  t.Operation("Btn_RateUs", &MainMenu::Btn_RateUs);
  t.Operation("ShowPanel", &MainMenu::ShowPanel);
  t.Operation("HidePanel", &MainMenu::HidePanel);
}
ENGINE_REGISTER_COMPONENT(MainMenu)

}  // namespace game
