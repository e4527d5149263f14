/*
 * Runs the ad-break panel through whole countdowns on the simulated network. Activating the panel
 * starts the countdown, stepping frames moves it on, and when it ends the panel closes and either
 * the first-ad panel or an interstitial appears. The ad manager's interCount decides which, and
 * the game manager's UIenabled flag can suppress both. Time scale, ad clocks and counters are
 * shared, so tests set or reset those they depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "game/ads/AdBreak.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/car/PedalButton.h"

using namespace engine;
using namespace game;

namespace {

// A started ad manager, a game manager already in its ad break (so its own check stays idle),
// and an ad-break panel laid out as the countdown expects: child 1 the digit, its child 0 the ring.
class AdBreakTest : public gametest::AdsTest {
 protected:
  AdBreakTest() {
    StartAds();
    manager = &MakeGameManager(gameScene);
    manager->adBreak = true;
    manager->breakController = &Pedal("Brake");
    manager->raceController = &Pedal("Throttle");
    panel = &world->CreateObject("Ad Break Panel", gameScene);
    panel->SetActive(false);
    // Title is there to take index 0, which puts the countdown holder at index 1; another child
    // added before the holder would break the layout.
    Child(*panel, "Title");
    SceneObject& holder = Child(*panel, "Countdown");
    digit = &holder.Add<Text>();
    ring = &Child(holder, "Ring").Add<Image>();
    firstAd = &world->CreateObject("First Ad Panel", gameScene);
    firstAd->SetActive(false);
    panel->Add<AdBreak>().firstAdObj = firstAd;
  }

  SceneObject& Child(SceneObject& parent, const std::string& name) {
    SceneObject& child = world->CreateObject(name, gameScene);
    child.GetTransform().SetParent(&parent.GetTransform());
    return child;
  }
  packages::PedalButton& Pedal(const std::string& name) {
    auto& pedal = world->CreateObject(name, gameScene).Add<packages::PedalButton>();
    // Held down from the start, so that the release made by the opening panel can be observed.
    pedal.Press();
    return pedal;
  }
  /// One whole ad break: the panel opens and its countdown runs out.
  void RunAdBreak() {
    panel->SetActive(true);
    // Three seconds of countdown plus a margin for frame rounding.
    Seconds(3.1);
  }

  GameManager* manager = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* firstAd = nullptr;
  Text* digit = nullptr;
  Image* ring = nullptr;
};

TEST_F(AdBreakTest, ReleasesThePedalsCountsDownThreeTwoOneAndClosesWithTheRingFullAgain) {
  const double opened = Time::RealSinceStart();
  panel->SetActive(true);
  EXPECT_EQ(digit->text, "3");
  EXPECT_FALSE(manager->breakController->IsPressed());
  EXPECT_FALSE(manager->raceController->IsPressed());
  struct Step {
    double until;
    const char* digit;
  };
  for (const Step& step : std::vector<Step>{{0.95, "3"}, {1.05, "2"}, {1.95, "2"}, {2.05, "1"}, {2.95, "1"}}) {
    // Each wait is measured from the opening time, so the rounding of one wait to whole frames
    // does not add up over the steps.
    Seconds(opened + step.until - Time::RealSinceStart());
    EXPECT_EQ(digit->text, std::string(step.digit)) << step.until;
    EXPECT_TRUE(panel->IsActiveSelf()) << step.until;
  }
  // At 2.95 s the last digit's second is almost over, so the ring is nearly but not quite empty.
  EXPECT_GT(ring->GetFillAmount(), 0.0f);
  EXPECT_LT(ring->GetFillAmount(), 0.1f);
  Seconds(0.15);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_EQ(ring->GetFillAmount(), 1.0f);
}

TEST_F(AdBreakTest, EveryThirdAdBreakShowsTheFirstAdPanelInsteadOfTheInterstitial) {
  struct Case {
    int interCount;
    bool firstAdPanel;
  };
  // Counts divisible by three choose the first-ad panel. That path leaves the counter alone, while
  // an interstitial raises it by one, so each case sets the count itself.
  for (const Case& c : std::vector<Case>{{0, true}, {1, false}, {2, false}, {3, true}}) {
    SCOPED_TRACE(c.interCount);
    ads->interCount = c.interCount;
    firstAd->SetActive(false);
    RunAdBreak();
    EXPECT_EQ(firstAd->IsActiveSelf(), c.firstAdPanel);
    EXPECT_EQ(OnScreen(packages::AdFormat::Interstitial), !c.firstAdPanel);
    EXPECT_EQ(ads->interCount, c.interCount + (c.firstAdPanel ? 0 : 1));
    EXPECT_FALSE(panel->IsActiveSelf());
    if (!c.firstAdPanel) CloseAd();
    // Without this the pacing of 20 s since the last close would block the interstitial of the
    // next case.
    AdsManagerWrapper::ResetClocks();
    Seconds(1.0);  // the next interstitial loads
  }
}

TEST_F(AdBreakTest, WithABlockingPanelOpenTheBreakEndsWithoutAnyAd) {
  manager->UIenabled = true;
  RunAdBreak();
  EXPECT_FALSE(firstAd->IsActiveSelf());
  EXPECT_FALSE(OnScreen(packages::AdFormat::Interstitial));
  EXPECT_FALSE(panel->IsActiveSelf());
}

TEST_F(AdBreakTest, PausedGameHoldsTheCountdown) {
  // A count of 1 selects the interstitial, so the end of the break can be seen on the network.
  ads->interCount = 1;
  panel->SetActive(true);
  Seconds(0.5);
  const float fill = ring->GetFillAmount();
  Time::SetTimeScale(0.0f);
  Seconds(5.0);
  EXPECT_EQ(digit->text, "3");
  EXPECT_EQ(ring->GetFillAmount(), fill);
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_FALSE(OnScreen(packages::AdFormat::Interstitial));
  Time::SetTimeScale(1.0f);
  // The 0.5 s before the pause and these 2.6 s make 3.1 s of game time; the 5 s spent paused count
  // for nothing.
  Seconds(2.6);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_TRUE(OnScreen(packages::AdFormat::Interstitial));
}

TEST_F(AdBreakTest, ClosingThePanelMidwayStartsTheNextCountdownFromThree) {
  panel->SetActive(true);
  Seconds(2.5);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(digit->text, "3");
  // Now 3.5 s have passed since the first opening, beyond the end of the abandoned countdown, but
  // just 1 s of the new one.
  Seconds(1.0);
  EXPECT_TRUE(panel->IsActiveSelf()) << "the first countdown must not close the panel";
  EXPECT_FALSE(firstAd->IsActiveSelf());
  // Together with the second above this makes 3.1 s since the reopening.
  Seconds(2.1);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_TRUE(firstAd->IsActiveSelf());
}

TEST_F(AdBreakTest, APanelWithoutTheCountdownLayoutStillClosesAfterThreeSeconds) {
  SceneObject& bare = world->CreateObject("Bare Ad Break", gameScene);
  bare.SetActive(false);
  bare.Add<AdBreak>().firstAdObj = firstAd;
  // Clears earlier lines, so the count below covers the activation alone.
  errors.clear();
  bare.SetActive(true);
  EXPECT_EQ(errors.size(), 2u) << "the digit and the ring are missing";
  Seconds(3.1);
  EXPECT_FALSE(bare.IsActiveSelf());
  EXPECT_TRUE(firstAd->IsActiveSelf());
}

}  // namespace
