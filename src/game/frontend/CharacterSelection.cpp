/*
 * Drives the character screen from stored integers: one purchase flag per character, the number of
 * the selected one and the coin balance. DisplayCharacters shows one model and brings the price,
 * lock and selection label in line with it; the next, previous and show buttons all go through it.
 * It also sets CharacterIndex, the character that the buy and select buttons then act on. Buying
 * stores the flag and the reduced balance, then runs the same selection step as the select button.
 */
#include "game/frontend/CharacterSelection.h"

#include <string>

#include "game/core/Constants.h"
#include "game/core/SceneFlow.h"
#include "game/core/StoredBalance.h"
#include "game/frontend/MenuActions.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {
const engine::Color kSelectedOutline{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kUnselectedOutline{1.0f, 1.0f, 1.0f, 1.0f};

// Each character has a flag of its own: the shared prefix followed by its number, where 1 means
// bought.
std::string PurchasedKey(int character) { return Constants::PurchasedCharacterKey + std::to_string(character); }
int Coins() { return ReadStoredBalance(Constants::CoinsKey); }
// With nothing stored yet, character 0 counts as the selected one.
int SelectedCharacter() { return engine::Prefs::GetInt(Constants::SelectedCharacterKey, 0); }
}  // namespace

void CharacterSelection::Start() {
  DisplayCharacters(SelectedCharacter());
  Instance = this;
}

// Walks through all the models rather than just the old and the new one, so exactly the requested
// model ends up active whatever was active before.
void CharacterSelection::DisplayCharacters(int CharacterNumber) {
  DestroyCharacterLockObjects(CharacterNumber);
  const int count = static_cast<int>(CharacterModels.size());
  for (int i = 0; i < count; ++i) {
    const bool shown = i == CharacterNumber;
    SetActive(CharacterModels[static_cast<std::size_t>(i)], shown, *this,
              "CharacterModels[" + std::to_string(i) + "]");
    if (!shown) continue;
    // Set only when the number matches a model, so a number out of range leaves the buy and select
    // buttons on the character displayed before.
    CharacterIndex = CharacterNumber;
    engine::Text* price = Require(CoinsPriceText, *this, "CoinsPriceText");
    if (!price) continue;
    // Ownership is tested first, so an owned character without a price entry does not cause an
    // error line from PriceOf.
    const int* coins = Owned(CharacterNumber) ? nullptr : PriceOf(CharacterNumber);
    // an owned character, or one without a price, shows no price
    price->GetSceneObject().SetActive(coins != nullptr);
    if (coins) price->SetText(std::to_string(*coins));
  }
  if (CharacterNumber < 0 || CharacterNumber >= count)
    Report(*this, "character " + std::to_string(CharacterNumber) + " is not one of the " + std::to_string(count) +
                      " CharacterModels; none is shown");
  if (count > 0) HandleSelectionText(CharacterNumber);
}

void CharacterSelection::DestroyCharacterLockObjects(int CharacterNumber) {
  SetActive(CharacterLockObject, !Owned(CharacterNumber), *this, "CharacterLockObject");
}

void CharacterSelection::HandleSelectionText(int CharacterNumber) {
  engine::Text* label = Require(CharacterSelectionText, *this, "CharacterSelectionText");
  if (!label) return;
  // Compares with the stored selection, not with CharacterIndex: browsing to another character
  // changes the label but not the selection. btnSelectCharacter must therefore store its choice
  // before calling this.
  const bool selected = CharacterNumber == SelectedCharacter();
  label->SetText(selected ? Constants::SelectedTextMeassage : Constants::UnSelectedTextMeassage);
  if (auto* outline = label->Get<engine::Outline>())
    outline->color = selected ? kSelectedOutline : kUnselectedOutline;
}

bool CharacterSelection::Owned(int CharacterNumber) const {
  // Only the value 1 counts as bought; an absent flag reads as 0 and falls through to the price
  // test.
  if (engine::Prefs::GetInt(PurchasedKey(CharacterNumber), 0) == 1) return true;
  // a character that costs nothing is the player's from the start: never shown locked
  return CharacterNumber >= 0 && CharacterNumber < static_cast<int>(CharacterCoinsPrice.size()) &&
         CharacterCoinsPrice[static_cast<std::size_t>(CharacterNumber)] == 0;
}

void CharacterSelection::ShowPopUp(const engine::Ref<engine::SceneObject>& popUp, const char* field) {
  HidePopUps();
  SetActive(popUp, true, *this, field);
}

// Pop-ups that are not assigned are skipped without a report; ShowPopUp still names the one it was
// asked to show.
void CharacterSelection::HidePopUps() {
  for (const engine::Ref<engine::SceneObject>* popUp :
       {&CoinsPurchasePanel, &PurchaeCharacterPopUp, &DiamondsPanel, &HybridPurchasePanel})
    if (engine::SceneObject* object = popUp->Get()) object->SetActive(false);
}

// The pointer leads into CharacterCoinsPrice itself and holds only until that vector changes. A
// price of 0 gives a valid pointer, so callers test for nullptr and not for zero.
const int* CharacterSelection::PriceOf(int CharacterNumber) const {
  if (CharacterNumber >= 0 && CharacterNumber < static_cast<int>(CharacterCoinsPrice.size()))
    return &CharacterCoinsPrice[static_cast<std::size_t>(CharacterNumber)];
  ReportMissing(*this, "CharacterCoinsPrice[" + std::to_string(CharacterNumber) + "]");
  return nullptr;
}

void CharacterSelection::btnNextCharacter() {
  PlayButtonSound();
  if (CharacterModels.empty()) return ReportMissing(*this, "CharacterModels");
  const int last = static_cast<int>(CharacterModels.size()) - 1;
  // Wraps round: with 4 models, last is 3, and the step from 3 leads to 0. The >= also brings back
  // an index beyond the end.
  CharacterIndex = CharacterIndex >= last ? 0 : CharacterIndex + 1;
  DisplayCharacters(CharacterIndex);
}

void CharacterSelection::btnPreviousCharacter() {
  PlayButtonSound();
  // Without this check last would be -1 and become the displayed number.
  if (CharacterModels.empty()) return ReportMissing(*this, "CharacterModels");
  const int last = static_cast<int>(CharacterModels.size()) - 1;
  // Wraps the other way: with 4 models, the step back from 0 leads to 3.
  CharacterIndex = CharacterIndex <= 0 ? last : CharacterIndex - 1;
  DisplayCharacters(CharacterIndex);
}

void CharacterSelection::btnShowCharacter(int CharacterNumber) { DisplayCharacters(CharacterNumber); }

void CharacterSelection::btnPurchaseCharacter() {
  PlayButtonSound();
  // Keeps an owned or free character from being charged; the button then only selects it.
  if (Owned(CharacterIndex)) return btnSelectCharacter();
  const int* price = PriceOf(CharacterIndex);
  if (!price) return;
  const int coins = Coins();
  // Nothing has been stored at this point, so a purchase that fails for lack of coins leaves both
  // ownership and balance as they were.
  if (coins < *price) return ShowPopUp(CoinsPurchasePanel, "CoinsPurchasePanel");
  HidePopUps();
  // Must come before the lock refresh and btnSelectCharacter, since both ask Owned; without the
  // flag the lock would stay and the buy-first pop-up would open.
  engine::Prefs::SetInt(PurchasedKey(CharacterIndex), 1);
  DestroyCharacterLockObjects(CharacterIndex);
  // The price is widened before it is negated, as the negative of the smallest int does not fit an
  // int. With 500 coins and a price of 300, 200 is stored; 300 coins leave 0.
  engine::Prefs::SetInt(Constants::CoinsKey, SaturatingSum(coins, -static_cast<long long>(*price)));
  btnSelectCharacter();
  // Selecting does not refresh the price, so it is hidden here instead of running
  // DisplayCharacters again.
  if (engine::Text* label = Require(CoinsPriceText, *this, "CoinsPriceText")) label->GetSceneObject().SetActive(false);
}

void CharacterSelection::btnSelectCharacter() {
  PlayButtonSound();
  // Refuses before anything is stored, so the previous selection stays in force.
  if (!Owned(CharacterIndex)) return ShowPopUp(PurchaeCharacterPopUp, "PurchaeCharacterPopUp");
  HidePopUps();
  engine::Prefs::SetInt(Constants::SelectedCharacterKey, CharacterIndex);
  HandleSelectionText(CharacterIndex);
}

// The helper keeps the total between 0 and the largest int: 100 stored coins and a RewardCoins of
// 50 give 150.
void CharacterSelection::GetFreeCoins() { AddToStoredBalance(Constants::CoinsKey, RewardCoins); }

void CharacterSelection::btnBack() {
  PlayButtonSound();
  engine::Scenes::Load(Constants::MainMenuScene);
}

void CharacterSelection::btnNext() {
  PlayButtonSound();
  LoadThroughLoadingScene(Constants::LevelSelectionScene);
}

void CharacterSelection::ShowPanel(engine::SceneObject* Panel) {
  PlayButtonSound();
  // one pop-up at a time: the latest replaces the one before
  HidePopUps();
  SetPanelActive(Panel, true, *this, "ShowPanel");
}

void CharacterSelection::HidePanel(engine::SceneObject* Panel) {
  PlayButtonSound();
  // Hides just the given panel; other pop-ups keep their state.
  SetPanelActive(Panel, false, *this, "HidePanel");
}

void CharacterSelection::Describe(engine::TypeBuilder<CharacterSelection>& t) {
  t.Field("CoinsPurchasePanel", &CharacterSelection::CoinsPurchasePanel);
  t.Field("DiamondsPanel", &CharacterSelection::DiamondsPanel);
  t.Field("HybridPurchasePanel", &CharacterSelection::HybridPurchasePanel);
  t.Field("PurchaeCharacterPopUp", &CharacterSelection::PurchaeCharacterPopUp);
  t.Field("BuyButton", &CharacterSelection::BuyButton);
  t.Field("CharacterLockObject", &CharacterSelection::CharacterLockObject);
  t.Field("RewardCoins", &CharacterSelection::RewardCoins);
  t.Field("CoinsPriceText", &CharacterSelection::CoinsPriceText);
  t.Field("CharacterSelectionText", &CharacterSelection::CharacterSelectionText);
  t.Field("SelectButton", &CharacterSelection::SelectButton);
  t.Field("SelectedSprite", &CharacterSelection::SelectedSprite);
  t.Field("UnSelectedSprite", &CharacterSelection::UnSelectedSprite);
  t.Field("CharacterModels", &CharacterSelection::CharacterModels);
  t.Field("CharacterCoinsPrice", &CharacterSelection::CharacterCoinsPrice);
  t.Operation("btnNextCharacter", &CharacterSelection::btnNextCharacter);
  t.Operation("btnPreviousCharacter", &CharacterSelection::btnPreviousCharacter);
  t.Operation("btnShowCharacter", &CharacterSelection::btnShowCharacter);
  t.Operation("btnPurchaseCharacter", &CharacterSelection::btnPurchaseCharacter);
  t.Operation("btnSelectCharacter", &CharacterSelection::btnSelectCharacter);
  t.Operation("GetFreeCoins", &CharacterSelection::GetFreeCoins);
  t.Operation("GetFreeDiamonds", &CharacterSelection::GetFreeDiamonds);
  t.Operation("GetFreeHybrid", &CharacterSelection::GetFreeHybrid);
  t.Operation("btnBack", &CharacterSelection::btnBack);
  t.Operation("btnNext", &CharacterSelection::btnNext);
  t.Operation("ShowPanel", &CharacterSelection::ShowPanel);
  t.Operation("HidePanel", &CharacterSelection::HidePanel);
}
ENGINE_REGISTER_COMPONENT(CharacterSelection)

}  // namespace game
