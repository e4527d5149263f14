/*
 * Checks the components that ask for ads from panels and buttons, first with a started ad manager
 * and then with none. Most placements are built on an inactive object and act when it is
 * activated, clicked or called; the tests then look at the simulated network, the stored cash or
 * the captured error lines. The last test runs on a plain game world, where a missing manager may
 * produce nothing but its fixed error line.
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
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneEvent.h"
#include "platform/engine/UiButton.h"

using namespace engine;
using namespace game;

namespace {

class AdPlacementsTest : public gametest::AdsTest {
 protected:
  AdPlacementsTest() { StartAds(); }

  // The object is inactive before a component is added, so fields such as adType can be set before
  // activation sets off the request.
  GameObject& Hidden(const std::string& name) {
    GameObject& object = world->CreateObject(name, gameScene);
    object.SetActive(false);
    return object;
  }
  Button& InterstitialButton(const std::string& name) {
    GameObject& object = world->CreateObject(name, gameScene);
    Button& button = object.AddComponent<Button>();
    object.AddComponent<BtnInterstitial>();
    return button;
  }
};

TEST_F(AdPlacementsTest, TheBlockingFlagIsOneBooleanNotACount) {
  GameManager& manager = MakeGameManager(gameScene);
  GameObject& pause = Hidden("Pause Panel");
  GameObject& complete = Hidden("Complete Panel");
  pause.AddComponent<AdsUImanager>();
  complete.AddComponent<AdsUImanager>();
  pause.SetActive(true);
  complete.SetActive(true);
  EXPECT_TRUE(manager.UIenabled);
  // Two panels opened and one closed would leave a count at 1, but the flag simply takes the value
  // of the last change.
  complete.SetActive(false);
  EXPECT_FALSE(manager.UIenabled) << "the pause panel is still open, yet ad breaks may begin";
}

TEST_F(AdPlacementsTest, AnInterstitialHandlerAsksWhenItAppears) {
  GameObject& object = Hidden("Interstitial Asker");
  object.AddComponent<Ads_Handler>().adType = AdType::Interstitial;
  object.SetActive(true);
  EXPECT_TRUE(OnScreen(packages::AdFormat::Interstitial));
}

TEST_F(AdPlacementsTest, ABannerHandlerShowsNothingAndTheRewardPaysCash) {
  GameObject& object = Hidden("Banner Asker");
  object.AddComponent<Ads_Handler>();
  object.SetActive(true);
  object.SetActive(false);
  EXPECT_FALSE(network.OnScreen());
  EXPECT_TRUE(errors.empty());

  Prefs::SetInt("cash", 100);
  // The call finds its target by component and method name, and works here although the object has
  // been switched off again.
  BoundCall{&object, "Ads_Handler", "Reward", {}}.Invoke();
  EXPECT_EQ(Prefs::GetInt("cash", 0), 600);
  // Only 100 below the int maximum: adding the reward of 500 would overshoot by 400, so the sum
  // has to be clamped instead of wrapping to a negative balance.
  Prefs::SetInt("cash", 2147483547);
  BoundCall{&object, "Ads_Handler", "Reward", {}}.Invoke();
  EXPECT_EQ(Prefs::GetInt("cash", 0), 2147483647) << "the balance stops at its limit";
}

TEST_F(AdPlacementsTest, InterstitialButtonsAskOnEveryClickUnderThePacing) {
  Button& first = InterstitialButton("More Ads");
  Button& second = InterstitialButton("Even More Ads");
  // Gives both components a frame to start before the first click.
  Frames(1);
  second.Click();
  EXPECT_TRUE(OnScreen(packages::AdFormat::Interstitial));
  CloseAd();
  // One second outlasts the 0.5 s load, so the refusal below comes from the pacing and not from a
  // missing ad. The pacing is shared: a close after one button's ad holds back the other button
  // too.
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
    network.Settings().viewer = c.viewer;
    GameObject& object = world->CreateObject("Free Coins", gameScene);
    auto& rewarded = object.AddComponent<RewardedVideoButton>();
    int runs = 0;
    rewarded.onRewarded.AddListener([&runs] { ++runs; });
    rewarded.ShowRewardedVideo();
    EXPECT_TRUE(OnScreen(packages::AdFormat::Rewarded));
    // The video stays up for 2 s, so this wait covers the close and the payment that follows the
    // reward notice.
    Seconds(3.0);
    EXPECT_EQ(runs, c.runs);
    Seconds(1.0);  // the next video loads
  }
}

// Placements in a scene that was started without the ad manager.
class AdPlacementsWithoutManagerTest : public gametest::GameTest {};

TEST_F(AdPlacementsWithoutManagerTest, EachPlacementSaysSoOrStaysSilent) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> build;
    std::function<void(GameObject&)> use;
    std::size_t errorLines;
  };
  // Each case is built while inactive and then used. RectAdPanel reports twice over one switch on
  // and off, while Ads_Handler reports nothing; the rewarded button is called directly and its
  // object is never activated.
  const std::vector<Case> cases = {
      {"Ads_Handler", [](GameObject& o) { o.AddComponent<Ads_Handler>().adType = AdType::Interstitial; },
       [](GameObject& o) { o.SetActive(true), o.SetActive(false); }, 0},
      {"RectAdPanel", [](GameObject& o) { o.AddComponent<RectAdPanel>(); },
       [](GameObject& o) { o.SetActive(true), o.SetActive(false); }, 2},
      {"BtnInterstitial",
       [](GameObject& o) {
         o.AddComponent<Button>();
         o.AddComponent<BtnInterstitial>();
       },
       [this](GameObject& o) {
         o.SetActive(true);
         Frames(1);
         o.GetComponent<Button>()->Click();
       },
       1},
      {"RewardedVideoButton", [](GameObject& o) { o.AddComponent<RewardedVideoButton>(); },
       [](GameObject& o) { o.GetComponent<RewardedVideoButton>()->ShowRewardedVideo(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = GameObject::Create(c.name);
    object.SetActive(false);
    c.build(object);
    // Drops whatever building the object logged, so the count covers only its use.
    errors.clear();
    c.use(object);
    EXPECT_EQ(errors.size(), c.errorLines);
    // Comparing the text as well keeps an unrelated error from making up the expected number.
    for (const std::string& line : errors) EXPECT_EQ(line, "AdsManagerWrapper Is Not Initialized!!!");
  }
}

}  // namespace
