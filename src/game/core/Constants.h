#pragma once
// The names scenes and behaviours must agree on: tags, stored keys, scene names, links,
// and the carried values that take the player's choices from one scene to the next.
#include <string>

#include "platform/engine/content/ContentReport.h"

namespace game {

struct Constants {
  // Carried values: reset at every start of the process, never saved.
  static inline int CurrentMode = 1;
  /// Zero-based index of the selected level within the mode.
  static inline int CurrentLevel = 1;
  static inline std::string SceneToLoad = "Gameplay1";

  // Tags
  static inline const std::string EmptyTag = "Untagged";
  static inline const std::string PlayerPersonTag = "PoliceMan";
  static inline const std::string PlayerCarTag = "PoliceCar";
  static inline const std::string PlayerTankTag = "Tank";
  static inline const std::string PlayerBikeTag = "PoliceBike";
  static inline const std::string PlayerHelicopterTag = "PoliceHelicopter";
  static inline const std::string ArrowTargetTag = "Target";
  static inline const std::string MainCameraTag = "MainCamera";
  static inline const std::string GroundTag = "Ground";

  // Preference-store keys (the duplicated texts are one stored key each)
  static inline const std::string LevelNumberKey = "LevelNumber";
  static inline const std::string LevelNumberToShowKey = "Level Number To Show";
  static inline const std::string TotalLevelKey = "Total Levels";
  static inline const std::string SelectedCharacterKey = "Selected Character";
  static inline const std::string CoinsKey = "Coins";
  static inline const std::string DiamondsKey = "Diamonds";
  static inline const std::string PurchasedCharacterKey = "Purchased Character";
  static inline const std::string FirstTimeCheckKey = "Purchased Character";
  static inline const std::string SoundKey = "Sound";
  static inline const std::string MusicKey = "Sound";
  static inline const std::string TotalCharactersKey = "Total Characters";
  static inline const std::string Mode1UnlockedLevels = "Mode1Levels";
  static inline const std::string Mode2UnlockedLevels = "Mode2Levels";
  static inline const std::string UserConsentKey = "UserConsent";

  // Web links: read from content/config/links.json by LoadLinks at start.
  static inline std::string AccountLink;
  static inline std::string PrivacyPolicyLink;
  /// Store page prefix ending in "id=": the application's identifier goes after it.
  static inline std::string ThisGameLink;

  // Scene names
  static inline const std::string MainMenuScene = "Main Menu";
  static inline const std::string LevelSelectionScene = "Level Selection";
  static inline const std::string LoadingScene = "Loading";
  static inline const std::string CharacterSelectionScene = "Character Selection";
  static inline const std::string GameScene = "Gameplay1";

  // Texts of the character screen
  static inline const std::string SelectedTextMeassage = "Selected";
  static inline const std::string UnSelectedTextMeassage = "Select";

  /// Reads the three links from content/config/links.json; a missing or bad file is one
  /// error line per problem and leaves the links empty (opening them then fails safely).
  static void LoadLinks();
  /// The same, adding the problems to `report` instead of logging them.
  static void ReadLinks(engine::ContentReport& report);
  /// The unlocked-level key of a mode ("Mode1Levels", "Mode2Levels"); "" for other modes.
  static const std::string& UnlockedLevelsKey(int mode);
};

}  // namespace game
