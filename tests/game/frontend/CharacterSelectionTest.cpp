/*
 * Drives the character selection screen through its button handlers and checks two results: what
 * it shows (model, lock, price, label, pop-ups) and what it leaves in Prefs (coins, ownership,
 * selection). A case first stores its values, then calls Open, whose single frame runs the start
 * that reads them, and from there calls the handlers directly. The base fixture collects errors,
 * button sounds and scene changes, and Forget drops those made during set-up so that counts belong
 * to the handlers under test. The last two cases check the separate coin label, which reads the
 * same stored balance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "game/core/Constants.h"
#include "game/frontend/CharacterSelection.h"
#include "game/frontend/ShowPlayerPrefValues.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/UiText.h"

using namespace engine;
using namespace game;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

// Four characters priced 0, 100, 250 and 500 coins.
class CharacterSelectionTest : public gametest::FrontendTest {
 protected:
  // Only builds objects and references. The start waits for the first frame, so a case can still
  // store coins or a selection, or shorten the price list, before it calls Open.
  CharacterSelectionTest() {
    SceneObject& object = SceneObject::Create("Character Selection");
    screen = &object.Add<CharacterSelection>();
    screen->CoinsPurchasePanel = &Hidden("Coins Panel");
    screen->PurchaeCharacterPopUp = &Hidden("Not Owned");
    screen->CharacterLockObject = &SceneObject::Create("Lock");
    screen->CoinsPriceText = &SceneObject::Create("Price").Add<Text>();
    // The outline shares the object of the selection text. The screen is not handed it; the
    // fixture keeps its own pointer to check the colour.
    SceneObject& label = SceneObject::Create("Select Label");
    screen->CharacterSelectionText = &label.Add<Text>();
    outline = &label.Add<Outline>();
    for (int i = 0; i < 4; ++i) screen->CharacterModels.push_back(&SceneObject::Create("Model " + std::to_string(i)));
    screen->CharacterCoinsPrice = {0, 100, 250, 500};
    // With 50 coins a time, two rewards pay exactly for character 1 at 100.
    screen->RewardCoins = 50;
  }

  static SceneObject& Hidden(const std::string& name) {
    SceneObject& object = SceneObject::Create(name);
    object.SetActive(false);
    return object;
  }
  /// Runs the screen's start (it reads what is stored at that moment).
  void Open() {
    Frames(1);
    Forget();
  }

  // Tells one active model from none and from several. With models 1 and 2 active, shown goes from
  // -1 to 1 and then to -2; a third active model leaves it at -2, since an index is taken only
  // while shown is still -1.
  int ShownModel() const {
    int shown = -1;
    for (std::size_t i = 0; i < screen->CharacterModels.size(); ++i)
      if (screen->CharacterModels[i]->IsActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;  // -1: none, -2: several
  }
  bool PriceShown() const { return screen->CoinsPriceText->GetSceneObject().IsActiveSelf(); }
  bool Locked() const { return screen->CharacterLockObject->IsActiveSelf(); }
  static int Coins() { return Prefs::GetInt(Constants::CoinsKey, 0); }
  static bool Owned(int character) {
    return Prefs::GetInt(Constants::PurchasedCharacterKey + std::to_string(character), 0) == 1;
  }

  CharacterSelection* screen = nullptr;
  Outline* outline = nullptr;
};

// The free officer is the player's from the start: shown unlocked, without a price, selected;
// showing it locked and selected at once told the player two things.
TEST_F(CharacterSelectionTest, FirstVisitShowsTheFreeCharacterZeroOwnedAndSelected) {
  Open();
  EXPECT_EQ(ShownModel(), 0);
  EXPECT_FALSE(Locked());
  EXPECT_FALSE(PriceShown());
  EXPECT_EQ(screen->CharacterSelectionText->text, "Selected");
  EXPECT_EQ(outline->color, kRed);
  EXPECT_EQ(CharacterSelection::Instance.Get(), screen);
  screen->btnSelectCharacter();
  EXPECT_FALSE(screen->PurchaeCharacterPopUp->IsActiveSelf());
  // The default of -1 separates a stored 0 from nothing stored, so this proves that selecting
  // wrote the value.
  EXPECT_EQ(Prefs::GetInt(Constants::SelectedCharacterKey, -1), 0);
  screen->btnPurchaseCharacter();
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(screen->CoinsPurchasePanel->IsActiveSelf());
}

// One pop-up at a time, the latest replacing the one before, and none left over a purchase or
// a selection that went through.
TEST_F(CharacterSelectionTest, PopUpsShowOneAtATimeAndGoOnceTheirReasonIsGone) {
  Open();
  screen->btnShowCharacter(1);
  screen->btnPurchaseCharacter();  // no coins
  EXPECT_TRUE(screen->CoinsPurchasePanel->IsActiveSelf());
  screen->btnSelectCharacter();  // not owned
  EXPECT_TRUE(screen->PurchaeCharacterPopUp->IsActiveSelf());
  EXPECT_FALSE(screen->CoinsPurchasePanel->IsActiveSelf()) << "replaced by the latest";
  screen->btnPurchaseCharacter();
  EXPECT_TRUE(screen->CoinsPurchasePanel->IsActiveSelf());
  EXPECT_FALSE(screen->PurchaeCharacterPopUp->IsActiveSelf());
  screen->ShowPanel(screen->PurchaeCharacterPopUp.Get());
  EXPECT_FALSE(screen->CoinsPurchasePanel->IsActiveSelf()) << "a panel shown by a button replaces it too";

  // Two rewards of 50 make the 100 coins that character 1 costs. It is still the one on show, so
  // the next purchase goes through and has to clear the pop-ups.
  screen->GetFreeCoins();
  screen->GetFreeCoins();
  screen->btnPurchaseCharacter();
  EXPECT_TRUE(Owned(1));
  EXPECT_FALSE(screen->CoinsPurchasePanel->IsActiveSelf());
  EXPECT_FALSE(screen->PurchaeCharacterPopUp->IsActiveSelf());
  EXPECT_EQ(errors.size(), 0u);
}

// Open is not called here, so btnShowCharacter alone has to bring lock, price and label in line
// with the store. At a price of 100, 100 coins leave 0, 99 are refused and kept, and 130 leave 30.
TEST_F(CharacterSelectionTest, PurchaseNeedsCoinsAtLeastEqualToThePrice) {
  struct Case {
    int coins;
    bool bought;
    int coinsAfter;
  };
  for (const Case& c : std::vector<Case>{{100, true, 0}, {99, false, 99}, {130, true, 30}}) {
    SCOPED_TRACE(c.coins);
    // Drops the ownership left by the case before. Otherwise character 1, bought with the first
    // 100 coins, would count as owned in the 99 case and nothing would be refused.
    Prefs::DeleteAll();
    Prefs::SetInt(Constants::CoinsKey, c.coins);
    screen->CoinsPurchasePanel->SetActive(false);
    screen->btnShowCharacter(1);
    Forget();
    screen->btnPurchaseCharacter();
    EXPECT_EQ(Owned(1), c.bought);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(screen->CoinsPurchasePanel->IsActiveSelf(), !c.bought);
    EXPECT_EQ(Locked(), !c.bought);
    EXPECT_EQ(screen->CharacterSelectionText->text, c.bought ? "Selected" : "Select");
    EXPECT_EQ(outline->color, c.bought ? kRed : kWhite);
    EXPECT_EQ(buttonSounds, c.bought ? 2 : 1) << "a purchase also runs the select handler";
  }
}

TEST_F(CharacterSelectionTest, BuyingAnOwnedCharacterOnlySelectsIt) {
  Prefs::SetInt(Constants::CoinsKey, 300);
  Open();
  screen->btnShowCharacter(2);
  screen->btnPurchaseCharacter();
  ASSERT_EQ(Coins(), 50);
  // Going away and back makes the screen show character 2 anew, now as an owned one. The purchase
  // before took 250 of the 300 coins.
  screen->btnShowCharacter(0);
  screen->btnShowCharacter(2);
  EXPECT_FALSE(PriceShown());
  // Moves the selection in the store behind the screen's back. The 50 coins left could not pay 250
  // again, so an unchanged balance alone would also fit a refusal; the stored 2 at the end shows
  // that the character was selected.
  Prefs::SetInt(Constants::SelectedCharacterKey, 0);
  screen->btnPurchaseCharacter();
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(Prefs::GetInt(Constants::SelectedCharacterKey, -1), 2);
}

TEST_F(CharacterSelectionTest, NextAndPreviousWrapAround) {
  struct Case {
    int from;
    bool next;
    int to;
  };
  Open();
  // With four models, next from 3 gives 0 and previous from 0 gives 3; the other two rows are
  // plain steps. Nothing is stored, so character 0 is the only one that reads "Selected".
  for (const Case& c : std::vector<Case>{{3, true, 0}, {0, false, 3}, {1, true, 2}, {2, false, 1}}) {
    SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
    screen->btnShowCharacter(c.from);
    if (c.next) screen->btnNextCharacter();
    else screen->btnPreviousCharacter();
    EXPECT_EQ(screen->CharacterIndex, c.to);
    EXPECT_EQ(ShownModel(), c.to);
    EXPECT_EQ(PriceShown(), c.to != 0) << "the free character has no price";
    if (c.to != 0) {
      EXPECT_EQ(screen->CoinsPriceText->text, std::to_string(screen->CharacterCoinsPrice[c.to]));
    }
    EXPECT_EQ(screen->CharacterSelectionText->text, c.to == 0 ? "Selected" : "Select");
  }
}

TEST_F(CharacterSelectionTest, StoredSelectionBeyondTheModelsShowsNoneWithOneError) {
  Prefs::SetInt(Constants::SelectedCharacterKey, 7);
  // Steps the frame directly instead of through Open, which would drop the error this case looks
  // for. Valid indexes are 0 to 3, so the stored 7 matches no model and CharacterIndex stays at 0.
  Frames(1);
  EXPECT_EQ(ShownModel(), -1);
  EXPECT_EQ(screen->CharacterIndex, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("character 7"), std::string::npos) << errors[0];
}

TEST_F(CharacterSelectionTest, ACharacterWithoutAPriceShowsNoneAndCannotBeBought) {
  // Leaves prices for characters 0 to 2, so character 3 has a model but no price. The 1000 coins
  // rule out a refusal for lack of money.
  screen->CharacterCoinsPrice.resize(3);
  Prefs::SetInt(Constants::CoinsKey, 1000);
  Open();
  screen->btnShowCharacter(3);
  EXPECT_EQ(ShownModel(), 3);
  EXPECT_FALSE(PriceShown());
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
  screen->btnPurchaseCharacter();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(Owned(3));
  EXPECT_EQ(Coins(), 1000);
}

TEST_F(CharacterSelectionTest, FreeCoinsAreAddedAtOnceWithoutASound) {
  Prefs::SetInt(Constants::CoinsKey, 20);
  Open();
  screen->GetFreeCoins();
  EXPECT_EQ(Coins(), 70);
  EXPECT_EQ(buttonSounds, 0);
}

TEST_F(CharacterSelectionTest, CoinsStayBetweenZeroAndTheLimitOfTheirType) {
  struct Case {
    int coins;
    int reward;
    int expected;
  };
  // In the first row 2147483547 + 250 would be 150 past the largest int, so the sum stops at
  // 2147483647. A negative balance counts as 0 before the reward is added: -5 with 50 gives 50,
  // not 45. A negative result, such as 30 - 100, ends at 0.
  const Case cases[] = {
      {2147483547, 250, 2147483647},
      {2147483647, 1, 2147483647},
      {-5, 50, 50},  // a stored debt reads as no coins, and the write mends it
      {-5, 0, 0},
      {-2147483600, -100, 0},
      {30, -100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Prefs::SetInt(Constants::CoinsKey, c.coins);
    Open();
    screen->RewardCoins = c.reward;
    screen->GetFreeCoins();
    EXPECT_EQ(Coins(), c.expected);
  }
}

TEST_F(CharacterSelectionTest, BackLoadsTheMainMenuDirectlyAndNextGoesThroughLoading) {
  Open();
  Constants::SceneToLoad = "unchanged";
  screen->btnBack();
  EXPECT_EQ(SceneAfterFrame(), "Main Menu");
  EXPECT_EQ(Constants::SceneToLoad, "unchanged");

  // Loading the main menu took the first screen with it, so btnNext needs a new one.
  SceneObject::Create("Character Selection").Add<CharacterSelection>().btnNext();
  EXPECT_EQ(Constants::SceneToLoad, "Level Selection");
  EXPECT_EQ(SceneAfterFrame(), "Loading");
}

TEST_F(CharacterSelectionTest, CoinLabelShowsTheBalanceWhenEnabledOnly) {
  Prefs::SetInt(Constants::CoinsKey, 120);
  SceneObject& label = SceneObject::Create("Coins");
  // Switched off before the component is added, so that it is first enabled when its text child is
  // in place. The label reads the store on being enabled, which is why each new balance below
  // needs an off and on.
  label.SetActive(false);
  label.Add<ShowPlayerPrefValues>();
  SceneObject& digits = SceneObject::Create("Value");
  digits.GetTransform().SetParent(&label.GetTransform());
  Text& text = digits.Add<Text>();
  label.SetActive(true);
  EXPECT_EQ(text.text, "120");
  Prefs::SetInt(Constants::CoinsKey, 5);
  EXPECT_EQ(text.text, "120");
  label.SetActive(false);
  label.SetActive(true);
  EXPECT_EQ(text.text, "5");
  Prefs::SetInt(Constants::CoinsKey, -5);
  label.SetActive(false);
  label.SetActive(true);
  EXPECT_EQ(text.text, "0") << "a stored debt shows as no coins";
}

// The label object is active, so the component is enabled as it is added and reports the missing
// text without a frame being stepped.
TEST_F(CharacterSelectionTest, CoinLabelWithoutATextChildIsOneError) {
  SceneObject::Create("Coins").Add<ShowPlayerPrefValues>();
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
