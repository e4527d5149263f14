/*
 * Checks the way from the main menu to a level: choosing a mode, the locks on the level buttons,
 * paging, and the scene each route ends in. The mode and level travel in the static Constants,
 * while the unlocked counts come from Prefs and are applied when the level panel is enabled. Cases
 * therefore set the mode and the count first and then open the panel, through Reopen or
 * SelectMode. Handlers are called directly; a scene load they queue takes effect only with the
 * next frame, which SceneAfterFrame steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "game/core/Constants.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/LevelsLocksHandler.h"
#include "game/frontend/MainMenu.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/UiButton.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kLevels = 6;

// A mode panel and a level panel with six locked buttons on two pages of three.
class LevelSelectionTest : public gametest::FrontendTest {
 protected:
  LevelSelectionTest() {
    // These are static and keep the values of the case before, so they are set anew for each case.
    Constants::CurrentMode = 1;
    Constants::CurrentLevel = 1;
    SceneObject& screen = SceneObject::Create("Level Selection");
    selection = &screen.Add<LevelSelection>();
    SceneObject& modes = Child(screen, "Mode Panel");
    SceneObject& levels = Child(screen, "Level Panel");
    // Off before the locks handler is added, so that the handler is first enabled when a case
    // opens the panel, after it has stored its counts.
    levels.SetActive(false);
    selection->ModePanel = &modes;
    selection->LevelSelectionPanel = &levels;
    locks = &levels.Add<LevelsLocksHandler>();
    for (int page = 0; page < 2; ++page) {
      SceneObject& screenPage = Child(levels, "Page " + std::to_string(page + 1));
      locks->LevelScreens.push_back(&screenPage);
      for (int i = 0; i < kLevels / 2; ++i) {
        // Numbers run on over the pages: the first button of the second page is 1 * 3 + 0 + 1 = 4.
        // The 3 written here has to match kLevels / 2. Lock and button are added in step, so
        // Locks[i] belongs to LevelButtons[i].
        SceneObject& button = Child(screenPage, "Level " + std::to_string(page * 3 + i + 1));
        locks->LevelButtons.push_back(&button.Add<Button>());
        locks->Locks.push_back(&Child(button, "Lock"));
      }
    }
    Frames(1);
    Forget();
  }

  static SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& child = SceneObject::Create(name);
    child.GetTransform().SetParent(&parent.GetTransform());
    return child;
  }

  /// Switches the level panel off and on again, as entering it does.
  void Reopen() {
    // Switching on a panel that is already on would enable nothing and leave the old locks, so it
    // goes off first.
    selection->LevelSelectionPanel->SetActive(false);
    selection->LevelSelectionPanel->SetActive(true);
  }

  // For a count of 3, levels 1 to 3 have a hidden lock and an enabled button, and levels 4 to 6 a
  // shown lock and a disabled button.
  void ExpectUnlocked(int unlocked) {
    for (int i = 0; i < kLevels; ++i) {
      SCOPED_TRACE("level " + std::to_string(i + 1));
      EXPECT_EQ(locks->Locks[i]->IsActiveSelf(), i >= unlocked);
      EXPECT_EQ(locks->LevelButtons[i]->IsEnabled(), i < unlocked);
    }
  }

  LevelSelection* selection = nullptr;
  LevelsLocksHandler* locks = nullptr;
};

TEST_F(LevelSelectionTest, LocksFollowTheStoredCountOfTheCurrentModeOnly) {
  struct Case {
    const char* name;
    int mode;
    // Empty means that nothing is stored, which is a different case from a stored 0.
    std::optional<int> storedMode2;
    int unlocked;
  };
  const std::vector<Case> cases = {
      {"nothing stored, mode 1", 1, std::nullopt, 1},
      {"nothing stored, mode 2", 2, std::nullopt, 1},
      {"three stored for mode 2, mode 2", 2, 3, 3},
      {"three stored for mode 2, mode 1", 1, 3, 1},
      {"zero stored for mode 2: its first level stays open", 2, 0, 1},
      {"a negative count stored for mode 2", 2, -4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the count of the case before, so that "nothing stored" holds whatever the order of
    // the table.
    Prefs::DeleteAll();
    if (c.storedMode2) Prefs::SetInt(Constants::Mode2UnlockedLevels, *c.storedMode2);
    Constants::CurrentMode = c.mode;
    Reopen();
    ExpectUnlocked(c.unlocked);
  }
  EXPECT_TRUE(errors.empty());
}

// Mode 3 has no count of its own, so opening the panel for it changes no lock and the three levels
// opened for mode 2 stay open.
TEST_F(LevelSelectionTest, AModeWithoutAStoredCountKeepsThePreviousLocks) {
  Prefs::SetInt(Constants::Mode2UnlockedLevels, 3);
  Constants::CurrentMode = 2;
  Reopen();
  Constants::CurrentMode = 3;
  Reopen();
  ExpectUnlocked(3);
}

TEST_F(LevelSelectionTest, ChoosingAModeRefreshesTheLevelPanelForThatMode) {
  Prefs::SetInt(Constants::Mode2UnlockedLevels, 3);
  // The fixture starts in mode 1, for which nothing is stored. SelectMode has to set the mode
  // before it enables the panel, or the locks would show one open level instead of three.
  selection->SelectMode(2);
  EXPECT_EQ(Constants::CurrentMode, 2);
  EXPECT_TRUE(selection->LevelSelectionPanel->IsActiveSelf());
  EXPECT_FALSE(selection->ModePanel->IsActiveSelf());
  ExpectUnlocked(3);

  selection->BackToMode();
  EXPECT_FALSE(selection->LevelSelectionPanel->IsActiveSelf());
  EXPECT_TRUE(selection->ModePanel->IsActiveSelf());
}

TEST_F(LevelSelectionTest, FewerButtonsThanLocksIsOneErrorAndEveryLockIsStillSet) {
  Prefs::SetInt(Constants::Mode1UnlockedLevels, 5);
  // Drops the last two buttons and keeps six locks. With five levels unlocked only the sixth lock
  // stays on, and the four buttons left, all below the count, must be enabled.
  locks->LevelButtons.resize(4);
  Reopen();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("4 LevelButtons for 6 Locks"), std::string::npos) << errors[0];
  for (int i = 0; i < kLevels; ++i) EXPECT_EQ(locks->Locks[i]->IsActiveSelf(), i >= 5) << i;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(locks->LevelButtons[i]->IsEnabled()) << i;
}

TEST_F(LevelSelectionTest, ALevelStartsInTheGameSceneOfItsModeThroughTheLoadingScene) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Constants::CurrentMode = mode;
    // the previous case's load took the screen with it
    SceneObject::Create("Level Selection").Add<LevelSelection>().SelectLevel(1);
    // SelectLevel takes the number on the button, counted from 1, and stores the level counted
    // from 0. The scene name ends in the mode, so mode 2 gives "Gameplay12".
    EXPECT_EQ(Constants::CurrentLevel, 0);
    EXPECT_EQ(Constants::SceneToLoad, "Gameplay1" + std::to_string(mode));
    EXPECT_EQ(SceneAfterFrame(), "Loading");
  }
}

TEST_F(LevelSelectionTest, ShowLevelScreenShowsOnlyThatPage) {
  struct Case {
    int screen;
    bool first, second;
  };
  // Pages are numbered from 1. Neither 0 nor 3 matches one of the two pages, so both end up
  // hidden.
  for (const Case& c : std::vector<Case>{{1, true, false}, {2, false, true}, {0, false, false}, {3, false, false}}) {
    SCOPED_TRACE(c.screen);
    locks->ShowLevelScreen(c.screen);
    EXPECT_EQ(locks->LevelScreens[0]->IsActiveSelf(), c.first);
    EXPECT_EQ(locks->LevelScreens[1]->IsActiveSelf(), c.second);
  }
}

// No frame is stepped while the table runs, so the loads queued by handlers such as Btn_Play do
// not take effect and the menu, panel and selection captured by reference stay alive.
TEST_F(LevelSelectionTest, EveryMenuHandlerPlaysTheButtonSoundOnce) {
  MainMenu& menu = SceneObject::Create("Main Menu").Add<MainMenu>();
  SceneObject& panel = SceneObject::Create("Settings");
  struct Case {
    const char* name;
    std::function<void()> press;
  };
  const std::vector<Case> cases = {
      {"Btn_Play", [&] { menu.Btn_Play(); }},
      {"Btn_Me", [&] { menu.Btn_Me(); }},
      {"Btn_MoreFun", [&] { menu.Btn_MoreFun(); }},
      {"Btn_PrivacyPolicy", [&] { menu.Btn_PrivacyPolicy(); }},
      {"Btn_RateUs", [&] { menu.Btn_RateUs(); }},
      {"Btn_Quit", [&] { menu.Btn_Quit(); }},
      {"ShowPanel", [&] { menu.ShowPanel(&panel); }},
      {"HidePanel", [&] { menu.HidePanel(&panel); }},
      {"SelectMode", [&] { selection->SelectMode(2); }},
      {"SelectLevel", [&] { selection->SelectLevel(2); }},
      {"BackToMode", [&] { selection->BackToMode(); }},
      {"BtnMainMenu", [&] { selection->BtnMainMenu(); }},
      {"LevelSelection.Btn_MoreFun", [&] { selection->Btn_MoreFun(); }},
      {"ShowLevelScreen", [&] { locks->ShowLevelScreen(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buttonSounds = 0;
    c.press();
    EXPECT_EQ(buttonSounds, 1);
  }
  // Application state is static, so what the handlers did to it must not reach the next case.
  Application::Reset();
}

TEST_F(LevelSelectionTest, MainMenuRoutes) {
  MainMenu& menu = SceneObject::Create("Main Menu").Add<MainMenu>();
  Constants::CurrentMode = 2;
  menu.Btn_Play();
  EXPECT_EQ(Constants::SceneToLoad, "Gameplay12");
  // Still the 1 from the fixture: Btn_Play leaves the level alone, where SelectLevel(1) would have
  // stored 0.
  EXPECT_EQ(Constants::CurrentLevel, 1) << "plays the carried level";
  EXPECT_EQ(SceneAfterFrame(), "Loading");

  MainMenu& again = SceneObject::Create("Main Menu").Add<MainMenu>();
  // A marker value: if it survives, the handler did not go through the loading scene.
  Constants::SceneToLoad = "unchanged";
  again.Btn_Me();
  EXPECT_EQ(SceneAfterFrame(), "Character Selection");
  EXPECT_EQ(Constants::SceneToLoad, "unchanged") << "no loading scene on the way";
}

TEST_F(LevelSelectionTest, RateUsOpensThisGamesStorePage) {
  Constants::ThisGameLink = "https://store.example/app?id=";
  Application::SetIdentifier("com.example.patrol");
  SceneObject::Create("Main Menu").Add<MainMenu>().Btn_RateUs();
  // The address is the stored link with the application identifier put directly behind it, as seen
  // in the trace.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "https://store.example/app?id=com.example.patrol");
  Application::Reset();
}

TEST_F(LevelSelectionTest, APanelHandlerWithoutAPanelIsOneError) {
  SceneObject::Create("Main Menu").Add<MainMenu>().ShowPanel(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ShowPanel"), std::string::npos) << errors[0];
}

}  // namespace
