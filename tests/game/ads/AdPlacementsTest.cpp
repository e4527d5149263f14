/*
 * Checks the small components that scenes use to ask for ads: panels that block ad breaks,
 * handlers that show an ad while active, and buttons for interstitials and rewarded videos. Each
 * test builds the object, triggers it by activation or a click, and reads the outcome from the
 * simulated network, the preferences or the log. The first fixture starts an ad manager, and the
 * second leaves it out to see how the same components cope alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "game/GameFixture.h"
#include "game/ads/AdsUImanager.h"
#include "game/ads/Ads_Handler.h"
#include "game/ads/BtnInterstitial.h"
#include "game/ads/RectAdPanel.h"
#include "game/ads/RewardedVideoButton.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/UiButton.h"

using namespace engine;
using namespace game;

namespace {

class AdPlacementsTest : public gametest::AdsTest {
 protected:
  AdPlacementsTest() { StartAds(); }

  // Objects start inactive so that components can be added and configured before activation sets
  // them off.
  SceneObject& Hidden(const std::string& name) {
    SceneObject& object = world->CreateObject(name, gameScene);
    object.SetActive(false);
    return object;
  }
  Button& InterstitialButton(const std::string& name) {
    SceneObject& object = world->CreateObject(name, gameScene);
    Button& button = object.Add<Button>();
    object.Add<BtnInterstitial>();
    return button;
  }
};

TEST_F(AdPlacementsTest, TheBlockingFlagIsOneBooleanNotACount) {
  GameManager& manager = MakeGameManager(gameScene);
  SceneObject& pause = Hidden("Pause Panel");
  SceneObject& complete = Hidden("Complete Panel");
  pause.Add<AdsUImanager>();
  complete.Add<AdsUImanager>();
  pause.SetActive(true);
  complete.SetActive(true);
  EXPECT_TRUE(manager.UIenabled);
  // Both panels set the same flag and either one clears it, so the first to close wins however
  // many are open.
  complete.SetActive(false);
  EXPECT_FALSE(manager.UIenabled) << "the pause panel is still open, yet ad breaks may begin";
}

TEST_F(AdPlacementsTest, AnInterstitialHandlerShowsAnInterstitialWhenItAppears) {
  SceneObject& object = Hidden("Interstitial Asker");
  object.Add<Ads_Handler>().adType = AdType::Interstitial;
  object.SetActive(true);
  EXPECT_TRUE(OnScreen(packages::AdFormat::Interstitial));
}

TEST_F(AdPlacementsTest, ABannerHandlerShowsTheRectangleAtTheBottomRightWhileItIsUp) {
  SceneObject& object = Hidden("Banner Asker");
  // The type is left at its default, which asks for the rectangle banner, not a full-screen ad.
  object.Add<Ads_Handler>();
  object.SetActive(true);
  EXPECT_TRUE(network.ViewOf("mrec").shown);
  EXPECT_EQ(network.ViewOf("mrec").position, packages::AdPosition::BottomRight);
  EXPECT_FALSE(network.OnScreen()) << "a banner handler asks for no full-screen ad";
  object.SetActive(false);
  EXPECT_FALSE(network.ViewOf("mrec").shown);
  object.SetActive(true);
  EXPECT_TRUE(network.ViewOf("mrec").shown) << "shown again when the handler comes back";
  EXPECT_TRUE(errors.empty());
}

TEST_F(AdPlacementsTest, TheHandlersRewardPaysFiveHundredCashUpToTheBalancesLimit) {
  SceneObject& object = Hidden("Banner Asker");
  object.Add<Ads_Handler>();
  Prefs::SetInt("cash", 100);
  // Runs the method by component and method name, the way a call stored in a scene event would
  // reach it.
  BoundCall{&object, "Ads_Handler", "Reward", {}}.Run();
  EXPECT_EQ(Prefs::GetInt("cash", 0), 600);
  // This is 100 below the largest 32-bit int, so adding 500 would overflow; the sum has to stop at
  // 2147483647.
  Prefs::SetInt("cash", 2147483547);
  BoundCall{&object, "Ads_Handler", "Reward", {}}.Run();
  EXPECT_EQ(Prefs::GetInt("cash", 0), 2147483647) << "the balance stops at its limit";
}

TEST_F(AdPlacementsTest, InterstitialButtonsAskOnEveryClickUnderThePacing) {
  Button& first = InterstitialButton("More Ads");
  Button& second = InterstitialButton("Even More Ads");
  // The components get a frame to start before their buttons are clicked.
  Frames(1);
  second.Click();
  EXPECT_TRUE(OnScreen(packages::AdFormat::Interstitial));
  CloseAd();
  // Long enough for the next ad to load in its 0.5 s, so the refusal below comes from the 20 s
  // pacing and not from a missing ad.
  Seconds(1.0);
  first.Click();
  EXPECT_FALSE(network.OnScreen()) << "within InterDelay of the last close";
}

TEST_F(AdPlacementsTest, RewardedButtonRunsItsCallsOnlyForAnEarnedReward) {
  struct Case {
    packages::AdViewer viewer;
    int runs;
  };
  for (const Case& c : std::vector<Case>{{packages::AdViewer::Complete, 1}, {packages::AdViewer::CloseEarly, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.viewer));
    // Set before the show, since the viewer's behaviour decides whether the video ends with a
    // reward. The video reaches the screen in both cases.
    network.Settings().viewer = c.viewer;
    SceneObject& object = world->CreateObject("Free Coins", gameScene);
    auto& rewarded = object.Add<RewardedVideoButton>();
    int runs = 0;
    rewarded.onRewarded.AddHandler([&runs] { ++runs; });
    rewarded.ShowRewardedVideo();
    EXPECT_TRUE(OnScreen(packages::AdFormat::Rewarded));
    // The video stays up for 2 s, so by now it has ended and a reward, if earned, has been paid.
    Seconds(3.0);
    EXPECT_EQ(runs, c.runs);
    Seconds(1.0);  // the next video loads
  }
}

// Placements in a scene that was started without the ad manager.
class AdPlacementsWithoutManagerTest : public gametest::GameTest {};

// Each case builds an inactive object, uses it once and counts the error lines. RectAdPanel logs
// twice because both showing and hiding need the manager, the two buttons log once per click or
// call, and Ads_Handler stays silent.
TEST_F(AdPlacementsWithoutManagerTest, EachPlacementLogsTheMissingManagerOrStaysSilentAndGoesOn) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> build;
    std::function<void(SceneObject&)> use;
    std::size_t errorLines;
  };
  const std::vector<Case> cases = {
      {"Ads_Handler", [](SceneObject& o) { o.Add<Ads_Handler>().adType = AdType::Interstitial; },
       [](SceneObject& o) { o.SetActive(true), o.SetActive(false); }, 0},
      {"RectAdPanel", [](SceneObject& o) { o.Add<RectAdPanel>(); },
       [](SceneObject& o) { o.SetActive(true), o.SetActive(false); }, 2},
      {"BtnInterstitial",
       [](SceneObject& o) {
         o.Add<Button>();
         o.Add<BtnInterstitial>();
       },
       [this](SceneObject& o) {
         // The object must be active and have had a frame before the click, or the component would
         // not yet react to its button.
         o.SetActive(true);
         Frames(1);
         o.Get<Button>()->Click();
       },
       1},
      {"RewardedVideoButton", [](SceneObject& o) { o.Add<RewardedVideoButton>(); },
       [](SceneObject& o) { o.Get<RewardedVideoButton>()->ShowRewardedVideo(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = SceneObject::Create(c.name);
    object.SetActive(false);
    c.build(object);
    // Lines logged while building do not belong to the use being counted.
    errors.clear();
    c.use(object);
    EXPECT_EQ(errors.size(), c.errorLines);
    for (const std::string& line : errors) EXPECT_EQ(line, "AdsManagerWrapper Is Not Initialized!!!");
  }
}

}  // namespace
