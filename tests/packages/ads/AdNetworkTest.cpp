/*
 * Takes an ad network through starting, loading, showing and closing, with short known delays so
 * that checks can stand just before and just after each change. Start has to succeed before a load
 * can count, a load has to finish before its ad can show, and a shown full-screen ad holds the
 * game until it closes. Subscribers hear of these steps through notices tied to an owner object,
 * delivered at the end of a frame, so the tests let frames pass before they read the results. The
 * last test reads settings from files and needs no running network.
 */
#include "platform/packages/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"
#include "support/ServiceFixture.h"

namespace packages {
namespace {

// Does nothing itself; it is the owner that subscriptions are made for, and destroying it ends
// them.
class Requester : public engine::Behaviour {};

// What the game behind an ad does: frames and physics steps it sees, a routine's waits in
// game and in real seconds, and application pauses.
class Game : public engine::Behaviour {
 public:
  // A plain value, so a test can copy all the counters at once and compare them later with the
  // live ones.
  struct Counts {
    int updates = 0, physicsSteps = 0, pauses = 0, scaledWaits = 0, realWaits = 0;
  } seen;
  // One endless routine for each clock, so that a hold which stopped game time but let real-time
  // waits finish would show up.
  void Start() override {
    StartRoutine(Every(false));
    StartRoutine(Every(true));
  }
  void Update() override { ++seen.updates; }
  void OnPhysicsStep() override { ++seen.physicsSteps; }
  void OnAppPaused(bool) override { ++seen.pauses; }

 private:
  engine::Routine Every(bool real) {
    for (;;) {
      if (real) co_await engine::WaitRealSeconds(0.1);
      else co_await engine::WaitSeconds(0.1);
      ++(real ? seen.realWaits : seen.scaledWaits);
    }
  }
};

// A distinctive text, so that finding it anywhere in a record proves the key was written out.
const std::string kKey = "test-key-do-not-trace";
const std::string kInter = "unit-inter";
const std::string kRewarded = "unit-rewarded";
const std::string kBanner = "unit-banner";
const std::string kAppOpen = "unit-appopen";

// A started network with known settings: every format loads in 0.5 s, full-screen ads
// stay 2 s on screen.
class AdNetworkTest : public servicetest::ServiceTest {
 protected:
  AdNetworkTest() : network(world->Service<AdNetwork>()) {
    AdNetworkSettings& settings = network.Settings();
    // Back to the defaults first, so that no setting loaded earlier carries over into the tests.
    settings = AdNetworkSettings();
    settings.sdkKey = kKey;
    settings.adUnits = {{kInter, AdFormat::Interstitial},
                        {kRewarded, AdFormat::Rewarded},
                        {kBanner, AdFormat::Banner},
                        {kAppOpen, AdFormat::AppOpen}};
    settings.initDelay = 0.5;
    settings.networkName = "Test Network";
    for (AdFormatSettings& format : settings.formats) {
      format.loadLatency = 0.5;
      format.showSeconds = 2.0;
      format.revenue = 0.25;
    }
    requester = &world->CreateObject("Requester").Add<Requester>();
  }

  // The wait of 0.6 s is just over the start delay of 0.5 s. A failed ASSERT here leaves this
  // helper but not the test that called it.
  void Start() {
    network.SetSdkKey(kKey);
    network.InitializeSdk();
    Seconds(0.6);
    ASSERT_TRUE(network.IsInitialized());
  }

  AdNetwork& network;
  Requester* requester = nullptr;
};

TEST_F(AdNetworkTest, StartsAfterItsDelayAndTellsItsSubscribersOnce) {
  int notices = 0;
  network.OnSdkInitialized(requester, [&](const SdkConfiguration&) { ++notices; });
  network.SetSdkKey(kKey);
  network.InitializeSdk();
  // Checks at 0.4 s and 0.6 s enclose the start at 0.5 s.
  Seconds(0.4);
  EXPECT_FALSE(network.IsInitialized());
  EXPECT_EQ(notices, 0);
  Seconds(0.2);
  EXPECT_TRUE(network.IsInitialized());
  EXPECT_EQ(notices, 1);
  // Initialising a network that already runs must not tell the subscribers a second time.
  network.InitializeSdk();
  Seconds(1.0);
  EXPECT_EQ(notices, 1);
}

TEST_F(AdNetworkTest, WrongKeyNeverStartsAndTheKeyIsNeverWrittenOut) {
  network.SetSdkKey("some-other-key");
  network.InitializeSdk();
  Seconds(2.0);
  EXPECT_FALSE(network.IsInitialized());
  ASSERT_EQ(errors.size(), 1u);
  // A refused key does not spoil a later start with the right one. It also means that the records
  // searched below cover both a refused and an accepted key.
  Start();
  for (const engine::Json& record : records) {
    EXPECT_EQ(record.dump().find(kKey), std::string::npos) << record.dump();
    EXPECT_EQ(record.dump().find("some-other-key"), std::string::npos) << record.dump();
  }
  for (const std::string& line : errors) EXPECT_EQ(line.find("some-other-key"), std::string::npos) << line;
}

// With fill false the network has no ad to give, so the load ends without one becoming ready.
struct LoadCase {
  AdFormat format;
  std::string unit;
  bool fill;
};

TEST_F(AdNetworkTest, LoadsAreReadyAfterTheirLatencyOnlyWhenFilled) {
  const LoadCase cases[] = {{AdFormat::Interstitial, kInter, true},
                            {AdFormat::Interstitial, kInter, false},
                            {AdFormat::Rewarded, kRewarded, true},
                            {AdFormat::Rewarded, kRewarded, false},
                            {AdFormat::AppOpen, kAppOpen, true}};
  Start();
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(AdFormatName(c.format)) + (c.fill ? " filled" : " not filled"));
    // Set before the load is asked for, so that the load has this case's outcome from its
    // beginning.
    network.Settings().Of(c.format).fill = c.fill;
    auto ready = [&] {
      return c.format == AdFormat::Interstitial ? network.IsInterstitialReady(c.unit)
             : c.format == AdFormat::Rewarded   ? network.IsRewardedAdReady(c.unit)
                                                : network.IsAppOpenAdReady(c.unit);
    };
    if (c.format == AdFormat::Interstitial) network.LoadInterstitial(c.unit);
    else if (c.format == AdFormat::Rewarded) network.LoadRewardedAd(c.unit);
    else network.LoadAppOpenAd(c.unit);
    // At 0.4 s the load of 0.5 s is still under way, even when it will be filled; at 0.6 s it has
    // ended either way.
    Seconds(0.4);
    EXPECT_FALSE(ready());
    Seconds(0.2);
    EXPECT_EQ(ready(), c.fill);
    if (c.fill) {  // used up, so the next case loads afresh
      if (c.format == AdFormat::Interstitial) network.ShowInterstitial(c.unit);
      else if (c.format == AdFormat::Rewarded) network.ShowRewardedAd(c.unit);
      else network.ShowAppOpenAd(c.unit);
      network.CloseAd();
    }
  }
}

TEST_F(AdNetworkTest, LoadsBeforeTheStartOrForUnknownUnitsFail) {
  // Asked for before the start, this load is not kept for later: a full second after the network
  // runs, the ad is still not ready.
  network.LoadInterstitial(kInter);
  Start();
  Seconds(1.0);
  EXPECT_FALSE(network.IsInterstitialReady(kInter));
  network.LoadInterstitial("unit-nobody-made");
  network.LoadInterstitial(kRewarded);  // a known unit of another format
  Seconds(1.0);
  EXPECT_FALSE(network.IsInterstitialReady(kRewarded));
  // The two errors belong to the unknown unit and the unit of another format. The load before the
  // start adds none.
  ASSERT_EQ(errors.size(), 2u);
  for (const std::string& line : errors) EXPECT_EQ(line.find("unit-"), std::string::npos) << "ids are never logged";
}

struct ViewerCase {
  const char* name;
  AdViewer viewer;
  bool closeByHand;  // the viewer presses close after 0.5 s
  bool rewarded;
  // Seconds from showing to closing: the full 2.0 s when watched to the end, 2.0 x 0.5 = 1.0 s
  // when the viewer setting closes early, and 0.5 s by hand.
  double hiddenAfter;
};

TEST_F(AdNetworkTest, RewardComesOnlyForAVideoWatchedToTheEndAndBeforeTheHiddenNotice) {
  const ViewerCase cases[] = {
      {"watched to the end", AdViewer::Complete, false, true, 2.0},
      {"closed early by the viewer setting", AdViewer::CloseEarly, false, false, 1.0},
      {"closed by hand", AdViewer::Complete, true, false, 0.5},
  };
  Start();
  std::vector<std::string> notices;
  // Subscribed once for all cases. The three callbacks write into one list, so it holds the order
  // in which reward, hidden and revenue arrive across separate subscriptions.
  network.OnRewardedAdReceivedReward(requester, [&](const std::string& unit, const AdReward&, const AdInfo& info) {
    EXPECT_EQ(unit, kRewarded);
    EXPECT_EQ(info.AdFormat, "REWARDED");
    notices.push_back("reward");
  });
  network.OnRewardedAdHidden(requester, [&](const std::string&, const AdInfo&) { notices.push_back("hidden"); });
  network.OnAdRevenuePaid(AdFormat::Rewarded, requester, [&](const std::string&, const AdInfo& info) {
    EXPECT_DOUBLE_EQ(info.Revenue, 0.25);
    EXPECT_EQ(info.NetworkName, "Test Network");
    notices.push_back("revenue");
  });
  for (const ViewerCase& c : cases) {
    SCOPED_TRACE(c.name);
    notices.clear();
    network.Settings().viewer = c.viewer;
    network.Settings().closeEarlyFraction = 0.5;
    network.LoadRewardedAd(kRewarded);
    Seconds(0.6);
    network.ShowRewardedAd(kRewarded);
    EXPECT_TRUE(notices.empty()) << "notices wait for the end of the frame";
    // Revenue is paid for the showing itself, so it comes with the first frame, whether or not the
    // video is watched to the end.
    Frames(1);
    EXPECT_EQ(notices, std::vector<std::string>{"revenue"});
    ASSERT_NE(network.OnScreen(), nullptr);
    if (c.closeByHand) {
      Seconds(0.5);
      network.CloseAd();
    }
    // Stops 0.1 s before the expected end, where revenue must still be the one notice, and the 0.2
    // s below go past it. An ad closed by hand is already gone here, so the check in between is
    // skipped.
    Seconds(c.hiddenAfter - 0.1);
    if (!c.closeByHand) {
      EXPECT_EQ(notices.size(), 1u) << "still on screen";
    }
    Seconds(0.2);
    EXPECT_EQ(network.OnScreen(), nullptr);
    // The whole list is compared, so a reward after the hidden notice fails just as a missing one
    // does.
    const std::vector<std::string> expected =
        c.rewarded ? std::vector<std::string>{"revenue", "reward", "hidden"} : std::vector<std::string>{"revenue", "hidden"};
    EXPECT_EQ(notices, expected);
  }
}

// A full-screen ad covers the game as it does on a phone: nothing of the game runs while it
// shows, real time goes on, and the game carries on afterwards where it stood, without an
// application pause or resume. Banners leave it running.
TEST_F(AdNetworkTest, AFullScreenAdHoldsTheGameWhileItShows) {
  struct Case {
    const char* name;
    AdFormat format;
    std::string unit;
  };
  const Case cases[] = {
      {"interstitial", AdFormat::Interstitial, kInter},
      {"rewarded video", AdFormat::Rewarded, kRewarded},
      {"app-open ad", AdFormat::AppOpen, kAppOpen},
  };
  Start();
  Game& game = world->CreateObject("Game").Add<Game>();
  std::vector<std::string> hidden;
  network.OnInterstitialHidden(requester, [&](const std::string& unit, const AdInfo&) { hidden.push_back(unit); });
  network.OnRewardedAdHidden(requester, [&](const std::string& unit, const AdInfo&) { hidden.push_back(unit); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hidden.clear();
    if (c.format == AdFormat::Interstitial) network.LoadInterstitial(c.unit);
    if (c.format == AdFormat::Rewarded) network.LoadRewardedAd(c.unit);
    if (c.format == AdFormat::AppOpen) network.LoadAppOpenAd(c.unit);
    Seconds(0.6);
    if (c.format == AdFormat::Interstitial) network.ShowInterstitial(c.unit);
    if (c.format == AdFormat::Rewarded) network.ShowRewardedAd(c.unit);
    if (c.format == AdFormat::AppOpen) network.ShowAppOpenAd(c.unit);
    ASSERT_NE(network.OnScreen(), nullptr);
    // Taken after the ad is shown, so whatever the game did during loading is already in the
    // counts and a later difference can come only from the time under the ad.
    const Game::Counts before = game.seen;
    const double gameTime = world->Time().time, realTime = world->Time().realSinceStart;
    // Still inside the 2 s an ad stays on screen; the 0.6 s further down bring it to 2.1 s, just
    // past the end.
    Seconds(1.5);
    EXPECT_TRUE(world->IsGameHeld());
    EXPECT_EQ(game.seen.updates, before.updates);
    EXPECT_EQ(game.seen.physicsSteps, before.physicsSteps);
    EXPECT_EQ(game.seen.scaledWaits, before.scaledWaits);
    // Waits in real seconds are held as well, although real time itself goes on, as the check on
    // realSinceStart shows.
    EXPECT_EQ(game.seen.realWaits, before.realWaits);
    EXPECT_DOUBLE_EQ(world->Time().time, gameTime);
    EXPECT_NEAR(world->Time().realSinceStart, realTime + 1.5, 1e-6);
    Seconds(0.6);
    ASSERT_EQ(network.OnScreen(), nullptr);
    EXPECT_FALSE(world->IsGameHeld());
    // No hidden callback was subscribed for app-open ads, so the list stays empty for them.
    if (c.format != AdFormat::AppOpen) {
      EXPECT_EQ(hidden, std::vector<std::string>{c.unit}) << "the hidden notice still comes";
    }
    // Five times the 0.1 s waits, so both routines must have counted again if the game really
    // carries on.
    Seconds(0.5);
    EXPECT_GT(game.seen.updates, before.updates);
    EXPECT_GT(game.seen.physicsSteps, before.physicsSteps);
    EXPECT_GT(game.seen.realWaits, before.realWaits);
    EXPECT_GT(game.seen.scaledWaits, before.scaledWaits);
    EXPECT_EQ(game.seen.pauses, 0);
  }
  // a banner leaves the game running
  network.CreateBanner(kBanner, AdPosition::TopCenter);
  network.ShowBanner(kBanner);
  const int updates = game.seen.updates;
  Frames(3);
  EXPECT_FALSE(world->IsGameHeld());
  // Exactly one update for each frame, so the banner does not hold back even one of them.
  EXPECT_EQ(game.seen.updates, updates + 3);
}

TEST_F(AdNetworkTest, NoticesForAGoneOwnerAreDroppedAndItsSubscriptionForgotten) {
  Start();
  int calls = 0;
  network.OnInterstitialHidden(requester, [&](const std::string&, const AdInfo&) { ++calls; });
  network.LoadInterstitial(kInter);
  Seconds(0.6);
  network.ShowInterstitial(kInter);
  // Destroyed while the ad is on screen, so the subscription exists when the ad opens and its
  // owner is gone when the ad closes.
  engine::Destroy(&requester->GetSceneObject());
  Seconds(2.5);
  EXPECT_EQ(calls, 0);
  // The notice is still raised and recorded once; its one subscriber counts as dropped, not
  // delivered.
  const auto notices = Records("ad", {{"op", "notice"}, {"notice", "interstitial-hidden"}});
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["dropped"], 1);
  EXPECT_EQ(notices[0]["delivered"], 0);
}

TEST_F(AdNetworkTest, ABannerPaysOnEachShowAndMayMoveOnEachCreate) {
  Start();
  int impressions = 0;
  network.OnAdRevenuePaid(AdFormat::Banner, requester, [&](const std::string&, const AdInfo&) { ++impressions; });
  network.ShowBanner(kBanner);  // not created yet
  network.CreateBanner(kBanner, AdPosition::TopCenter);
  network.ShowBanner(kBanner);
  // Showing a banner that is already visible pays nothing more, and neither did the show before it
  // was created, so three calls make one impression.
  network.ShowBanner(kBanner);
  Frames(1);
  EXPECT_EQ(impressions, 1);
  EXPECT_TRUE(network.ViewOf(kBanner).shown);
  network.HideBanner(kBanner);
  // Creating the same unit again moves it to the new corner, and as it was hidden in between, the
  // next show pays a second time.
  network.CreateBanner(kBanner, AdPosition::BottomLeft);
  network.ShowBanner(kBanner);
  Frames(1);
  EXPECT_EQ(impressions, 2);
  EXPECT_EQ(network.ViewOf(kBanner).position, AdPosition::BottomLeft);
}

// The delay is checked even where another setting is wrong, which shows whether the good values of
// a faulty file are still taken.
struct SettingsCase {
  const char* json;
  const char* problem;  // JSON pointer of the one problem expected; null for none
  double initDelay;
};

TEST_F(AdNetworkTest, BadSettingsAreReportedOneLineEachAndKeepTheirDefaults) {
  // A bad value costs only itself: with an unknown viewer the delay of 3 is still read, while a
  // delay of -1 falls back to the default of 1.0. When the root is an array there is no member to
  // point at, so the error is looked up by the file's name.
  const SettingsCase cases[] = {
      {R"({"initDelay": 2.5})", nullptr, 2.5},
      {R"({"initDelay": -1})", "/initDelay", 1.0},
      {R"({"initDelay": 3, "viewer": "sometimes"})", "/viewer", 3.0},
      {R"({"adUnits": {"u": "poster"}})", "/adUnits", 1.0},
      {R"({"formats": {"banner": {"fill": "yes"}}})", "/formats/banner/fill", 1.0},
      {R"({"testDevices": [1, 2]})", "/testDevices", 1.0},
      {R"([1, 2])", "ads.json", 1.0},
  };
  const auto content = dataDir / "content";
  std::filesystem::create_directories(content / "config");
  engine::SetContentDirectory(content);
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.json);
    errors.clear();
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before the settings are loaded. Truncating removes the text of the case before.
    std::ofstream(content / "config" / "ads.json", std::ios::trunc) << c.json;
    const AdNetworkSettings settings = LoadAdNetworkSettings();
    ASSERT_EQ(errors.size(), c.problem ? 1u : 0u);
    if (c.problem) {
      EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    }
    EXPECT_DOUBLE_EQ(settings.initDelay, c.initDelay);
  }
}

}  // namespace
}  // namespace packages
