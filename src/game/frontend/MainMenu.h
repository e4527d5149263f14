#pragma once
// The main menu's buttons: play the current mode's level, the character screen, the links,
// quit, and showing or hiding a panel.
#include "platform/engine/objects/Component.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  /// Starts the level in Constants::CurrentLevel of the current mode, through the loading scene.
  void Btn_Play();
  /// The level selection of every mode, through the loading scene.
  void Btn_Levels();
  void Btn_Quit();
  /// The character screen, loaded directly.
  void Btn_Me();
  void Btn_MoreFun();
  void Btn_PrivacyPolicy();
  /// This game's store page.
  void Btn_RateUs();
  void ShowPanel(engine::SceneObject* Panel);
  void HidePanel(engine::SceneObject* Panel);

  static void Describe(engine::TypeBuilder<MainMenu>& t);
};

}  // namespace game
