// Fingers and the mouse on the UI: clicks, held pedals, several pointers at once, and a
// full-screen ad that takes every pointer until it is closed.
#include "platform/render/PointerInput.h"

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/AdCards.h"
#include "support/ServiceFixture.h"

namespace {

using engine::Vec2;
using render::PointerInput;

const Vec2 kScreen{1920.0f, 1080.0f};

// A canvas with a button on the left half and a throttle pedal at the bottom right.
class PointerInputTest : public servicetest::ServiceTest {
 protected:
  PointerInputTest() {
    auto& canvas = world->CreateObject("Canvas");
    Place(canvas, {0, 0}, {1, 1});
    auto& button = world->CreateObject("Button");
    button.GetTransform().SetParent(&canvas.GetTransform());
    Place(button, {0, 0}, {0.5f, 1});
    this->button = &button.AddComponent<engine::Button>();
    this->button->onClick.AddListener([this] { ++clicks; });
    auto& pedal = world->CreateObject("Throttle");
    pedal.GetTransform().SetParent(&canvas.GetTransform());
    Place(pedal, {0.8f, 0}, {1, 0.3f});
    this->pedal = &pedal.AddComponent<packages::PedalButton>();
  }
  static void Place(engine::GameObject& object, Vec2 low, Vec2 high) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = low;
    rect.anchorMax = high;
    rect.sizeDelta = {0, 0};
  }
  // A rewarded ad on screen (its close control is shown from the start).
  packages::AdNetwork& ShowRewardedAd() {
    auto& network = world->Service<packages::AdNetwork>();
    auto& settings = network.Settings();
    settings.sdkKey = "key";
    settings.adUnits = {{"rewarded", packages::AdFormat::Rewarded}};
    settings.initDelay = 0.0;
    settings.Of(packages::AdFormat::Rewarded).loadLatency = 0.0;
    settings.Of(packages::AdFormat::Rewarded).showSeconds = 10.0;
    network.SetSdkKey("key");
    network.InitializeSdk();
    Frames(2);
    network.LoadRewardedAd("rewarded");
    Frames(2);
    network.ShowRewardedAd("rewarded");
    EXPECT_NE(network.OnScreen(), nullptr);
    return network;
  }

  PointerInput pointers;
  engine::Button* button = nullptr;
  packages::PedalButton* pedal = nullptr;
  int clicks = 0;
  const Vec2 onButton{300.0f, 500.0f};
  const Vec2 onPedal{1800.0f, 100.0f};
  const Vec2 onNothing{1200.0f, 900.0f};
};

TEST_F(PointerInputTest, APressAndReleaseOverTheSameButtonClicksIt) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"tap", {300, 500}, {310, 480}, 1},
      {"slid off", {300, 500}, {1200, 900}, 0},
      {"slid on", {1200, 900}, {300, 500}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    pointers.Down(*world, PointerInput::kMouse, c.down, kScreen);
    EXPECT_EQ(pointers.IsHeld(*button), c.down == onButton);
    pointers.Up(*world, PointerInput::kMouse, c.up, kScreen);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(pointers.IsHeld(*button));
  }
}

TEST_F(PointerInputTest, APedalIsHeldWhileItsFingerIsDownWhateverOtherFingersDo) {
  pointers.Down(*world, 1, onPedal, kScreen);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Down(*world, 3, onPedal, kScreen);
  pointers.Up(*world, 1, onNothing, kScreen);  // the first finger slid off and lifted
  EXPECT_TRUE(pedal->IsPressed()) << "another finger is still on it";
  pointers.Up(*world, 3, onPedal, kScreen);
  EXPECT_FALSE(pedal->IsPressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, LosingFocusLiftsEveryPointerWithoutClicking) {
  pointers.Down(*world, 1, onPedal, kScreen);
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.CancelAll();
  EXPECT_FALSE(pedal->IsPressed());
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, AButtonOrPedalDestroyedWhileHeldIsForgotten) {
  pointers.Down(*world, 1, onPedal, kScreen);
  pointers.Down(*world, 2, onButton, kScreen);
  world->QueueDestroy(pedal->GetGameObject());
  world->QueueDestroy(button->GetGameObject());
  Frames(1);
  pointers.Up(*world, 1, onPedal, kScreen);
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, AFullScreenAdTakesThePointersAndItsCloseControlClosesIt) {
  packages::AdNetwork& network = ShowRewardedAd();
  pointers.Down(*world, 1, onButton, kScreen);
  pointers.Up(*world, 1, onButton, kScreen);
  pointers.Down(*world, 2, onPedal, kScreen);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(pedal->IsPressed());
  pointers.Up(*world, 2, onPedal, kScreen);
  EXPECT_NE(network.OnScreen(), nullptr);

  const auto card = render::FullScreenCard(network, world->Time().realtimeSinceStartup, kScreen);
  ASSERT_TRUE(card);
  const Vec2 close = card->close.min + card->close.size * 0.5f;
  pointers.Down(*world, 3, close, kScreen);
  pointers.Up(*world, 3, close, kScreen);
  EXPECT_EQ(network.OnScreen(), nullptr);
  Frames(1);
  EXPECT_EQ(Records("ad", {{"op", "closed"}, {"watchedToEnd", false}}).size(), 1u) << "closing early forfeits the reward";
}

TEST_F(PointerInputTest, CardsCountDownAndOfferCloseAsEachFormatAllows) {
  packages::AdNetwork& network = ShowRewardedAd();
  const double start = world->Time().realtimeSinceStartup;
  auto card = render::FullScreenCard(network, start + 4.2, kScreen);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->countdown, "Reward in 6 s");
  EXPECT_NEAR(card->progress, 0.42f, 0.01f);
  EXPECT_TRUE(card->closeShown);
  EXPECT_NE(card->closeLabel.find("no reward"), std::string::npos);
  EXPECT_TRUE(card->card.Contains(card->close.min) && card->card.Contains(card->close.Max() - Vec2{1.0f}));

  network.CloseAd();
  auto& settings = network.Settings();
  settings.adUnits["inter"] = packages::AdFormat::Interstitial;
  settings.Of(packages::AdFormat::Interstitial).loadLatency = 0.0;
  network.LoadInterstitial("inter");
  Frames(2);
  network.ShowInterstitial("inter");
  const double shown = world->Time().realtimeSinceStartup;
  EXPECT_FALSE(render::FullScreenCard(network, shown + render::kCloseDelaySeconds - 0.5, kScreen)->closeShown);
  EXPECT_TRUE(render::FullScreenCard(network, shown + render::kCloseDelaySeconds + 0.1, kScreen)->closeShown);
}

TEST_F(PointerInputTest, BannersSitAtTheirPositions) {
  auto& network = world->Service<packages::AdNetwork>();
  auto& settings = network.Settings();
  settings.sdkKey = "key";
  settings.adUnits = {{"top", packages::AdFormat::Banner}, {"mrec", packages::AdFormat::MRec}};
  settings.initDelay = 0.0;
  network.SetSdkKey("key");
  network.InitializeSdk();
  Frames(2);
  network.CreateBanner("top", packages::AdPosition::TopCenter);
  network.CreateMRec("mrec", packages::AdPosition::BottomRight);
  EXPECT_TRUE(render::AdStrips(network, kScreen).empty()) << "created, not shown";
  network.ShowBanner("top");
  network.ShowMRec("mrec");
  const auto strips = render::AdStrips(network, kScreen);
  ASSERT_EQ(strips.size(), 2u);
  for (const auto& strip : strips) {
    if (strip.rect.size.x == kScreen.x) {
      EXPECT_FLOAT_EQ(strip.rect.Max().y, kScreen.y);
    } else {
      EXPECT_FLOAT_EQ(strip.rect.Max().x, kScreen.x);
      EXPECT_FLOAT_EQ(strip.rect.min.y, 0.0f);
    }
  }
}

}  // namespace
