#pragma once
// The character screen: one model shown at a time, bought with coins and selected once owned.
// Ownership, the selection and the coins are stored integers. Its pop-ups (not enough coins,
// buy this officer first) show one at a time, the latest replacing the one before.
#include <vector>

#include "platform/engine/content/Assets.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CharacterSelection : public engine::Behaviour {
 public:
  /// Shown when the coins do not reach the price.
  engine::Ref<engine::SceneObject> CoinsPurchasePanel;
  engine::Ref<engine::SceneObject> DiamondsPanel;
  engine::Ref<engine::SceneObject> HybridPurchasePanel;
  /// Shown when the player tries to select a character not owned yet.
  engine::Ref<engine::SceneObject> PurchaeCharacterPopUp;
  engine::Ref<engine::SceneObject> BuyButton;
  /// Shown while the displayed character is not owned.
  engine::Ref<engine::SceneObject> CharacterLockObject;
  /// Coins granted by GetFreeCoins.
  int RewardCoins = 0;
  /// The displayed character.
  int CharacterIndex = 0;
  /// Price of the displayed character; its object is hidden for an owned one.
  engine::Ref<engine::Text> CoinsPriceText;
  /// "Selected" or "Select"; an Outline on its object turns red or white with it.
  engine::Ref<engine::Text> CharacterSelectionText;
  engine::Ref<engine::SceneObject> SelectButton;
  engine::AssetPath SelectedSprite;
  engine::AssetPath UnSelectedSprite;
  /// One model per character; index = character number.
  std::vector<engine::Ref<engine::SceneObject>> CharacterModels;
  /// Price in coins of each character, same indexing.
  std::vector<int> CharacterCoinsPrice;

  static inline engine::Ref<CharacterSelection> Instance;

  void Start() override;

  void btnNextCharacter();
  void btnPreviousCharacter();
  void btnShowCharacter(int CharacterNumber);
  /// Buys the displayed character (equal coins are enough) and selects it; an owned one is
  /// only selected, never charged again.
  void btnPurchaseCharacter();
  void btnSelectCharacter();
  /// Adds RewardCoins to the stored coins at once (the control calling it decides about ads).
  void GetFreeCoins();
  void GetFreeDiamonds() {}
  void GetFreeHybrid() {}
  /// The main menu, loaded directly.
  void btnBack();
  /// The level selection, through the loading scene.
  void btnNext();
  void ShowPanel(engine::SceneObject* Panel);
  void HidePanel(engine::SceneObject* Panel);

  static void Describe(engine::TypeBuilder<CharacterSelection>& t);

 private:
  void DisplayCharacters(int CharacterNumber);
  /// Bought, or free (priced 0).
  bool Owned(int CharacterNumber) const;
  /// Hides every pop-up, then shows `popUp` (one error line when it is missing).
  void ShowPopUp(const engine::Ref<engine::SceneObject>& popUp, const char* field);
  void HidePopUps();
  /// Shows the lock exactly when the character is not owned (destroys nothing).
  void DestroyCharacterLockObjects(int CharacterNumber);
  void HandleSelectionText(int CharacterNumber);
  /// The price of a character, or nullptr (one error line) when the prices have no entry for it.
  const int* PriceOf(int CharacterNumber) const;
};

}  // namespace game
