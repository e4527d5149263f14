/*
 * Tests the ad manager against a simulated network: pacing, rewards, ad-break payment, banners,
 * revenue reports and the single registered instance. A test normally starts the SDK, asks for an
 * ad and steps the world, since loads, notices and rewards arrive as frames pass. Results are read
 * from the ad on screen, the recorded events and the manager's own state. The pacing clocks
 * outlast a single show, so loops over several cases reset them, and the saved counts of events
 * are compared as differences.
 */
#include "game/ads/AdsManagerWrapper.h"

#include "game/ads/AdsFixture.h"
#include "game/core/Constants.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/packages/analytics/EventAnalytics.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

namespace gametest {
namespace {

using game::AdsManagerWrapper;
using packages::AdFormat;

// An owner for reward handlers. It lives on a scene object, so a test can destroy it while a
// reward is pending, and paid tells how often the handler ran.
class Rewarded : public engine::Behaviour {
 public:
  int paid = 0;
};

struct PacingCase {
  double secondsAfterClose;
  bool shows;
};

TEST_F(AdsTest, InterstitialsShowOnlyMoreThanInterDelaySecondsAfterThePreviousClosed) {
  // The limit is strict: with InterDelay at 20, a gap of exactly 20.0 s is refused and 20.1 s
  // passes.
  const PacingCase cases[] = {{20.0, false}, {20.1, true}};
  StartAds();
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.secondsAfterClose);
    // The show and close of the previous case would otherwise hold back this case's opening
    // interstitial.
    AdsManagerWrapper::ResetClocks();
    ads->ShowInterstitial();
    ASSERT_TRUE(OnScreen(AdFormat::Interstitial)) << "the first interstitial of a run shows at once";
    CloseAd();
    const double closedAt = engine::Time::UtcNow();
    // One long frame ends at the exact moment wanted, which many short frames would miss by their
    // rounding.
    StepTo(closedAt, c.secondsAfterClose);
    ASSERT_TRUE(ads->IsInterstitialReady()) << "the next one was loaded when the last closed";
    // Events pile up over the whole test, so the check below compares with the count before the
    // call.
    const int shown = Count("InterAd");
    ads->ShowInterstitial();
    EXPECT_EQ(OnScreen(AdFormat::Interstitial), c.shows);
    EXPECT_EQ(Count("InterAd"), shown + (c.shows ? 1 : 0));
    // The case that shows a second ad leaves it on screen; it must be gone before the next round.
    network.CloseAd();
    Frames(1);
  }
}

TEST_F(AdsTest, PacingRunsOnRealTimeWhileTheGameIsPaused) {
  StartAds();
  ads->ShowInterstitial();
  CloseAd();
  const double closedAt = engine::Time::UtcNow();
  // A scale of zero stops game time, while the pacing is measured on the UTC clock that StepTo
  // moves on by 20.5 s.
  engine::Time::SetTimeScale(0.0f);
  StepTo(closedAt, 20.5);
  EXPECT_TRUE(ads->isDealayCompleteForInterAds());
}

TEST_F(AdsTest, AppOpenAdsOnResumeAtMostOncePer30Seconds) {
  StartAds();
  // Pausing and unpausing in one go is how the manager learns that the app came back to the
  // foreground.
  auto resume = [&] {
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
  };
  resume();
  ASSERT_TRUE(OnScreen(AdFormat::AppOpen)) << "the first return to the foreground passes";
  // The 30 s run from the check that passed and not from the closing of the ad, so the time is
  // noted before the close.
  const double firstPass = engine::Time::UtcNow();
  CloseAd();

  StepTo(firstPass, 30.0);
  resume();
  EXPECT_EQ(network.OnScreen(), nullptr) << "exactly 30 s is not more than 30 s";
  StepTo(firstPass, 30.5);
  resume();
  EXPECT_TRUE(OnScreen(AdFormat::AppOpen)) << "the 30 s check at 30.0 s left the clock alone";
  const double secondPass = engine::Time::UtcNow();
  CloseAd();

  // The flag makes the next return skip its app-open ad and is cleared by it. The wait of 31 s
  // rules out the 30 s limit as the reason nothing shows.
  ads->AdShown = true;
  StepTo(secondPass, 31.0);
  resume();
  EXPECT_FALSE(ads->AdShown);
  EXPECT_EQ(network.OnScreen(), nullptr);
  // Follows at once, with no time in between, so it can pass just because the skipped return did
  // not restamp the clock.
  resume();
  EXPECT_TRUE(OnScreen(AdFormat::AppOpen)) << "the resume that cleared AdShown left the clock alone";
  const double thirdPass = engine::Time::UtcNow();
  // With fill off that reload brings nothing, so the return at 30.5 s passes the time check with
  // no ad to show.
  network.Settings().Of(AdFormat::AppOpen).fill = false;  // the reload asked for at the show
  CloseAd();

  StepTo(thirdPass, 30.5);
  resume();
  EXPECT_EQ(network.OnScreen(), nullptr) << "none ready";
  const double emptyPass = engine::Time::UtcNow();
  network.Settings().Of(AdFormat::AppOpen).fill = true;
  ads->ShowAppOpen();  // asks for a load; the splash's call does not touch the clock
  EXPECT_EQ(network.OnScreen(), nullptr);
  // The ad asked for above is loaded by now, so the refusal that follows can come from the clock
  // alone, stamped 10 s earlier by the return that had nothing to show.
  StepTo(emptyPass, 10.0);
  ASSERT_TRUE(network.IsAppOpenAdReady("appopen"));
  resume();
  EXPECT_EQ(network.OnScreen(), nullptr) << "a passing check restamps the clock even when nothing showed";
}

TEST_F(AdsTest, RewardIsPaidOnceInTheFrameAfterTheRewardNotice) {
  StartAds();
  auto& owner = world->CreateObject("Vehicle Button").Add<Rewarded>();
  ads->ShowRewardedVideo(game::RewardHandler(owner, [&owner] { ++owner.paid; }));
  EXPECT_EQ(Count("RewardedAd"), 1);
  // The frame limit makes a notice that never arrives fail at the assertion below instead of
  // looping for ever.
  for (int frame = 0; frame < 600 && !ads->isRewarded; ++frame) Frames(1);
  ASSERT_TRUE(ads->isRewarded);
  // The notice just sets isRewarded; the handler runs in the following frame, outside the
  // network's callback.
  EXPECT_EQ(owner.paid, 0) << "never inside the notice";
  Frames(1);
  EXPECT_EQ(owner.paid, 1);
  // Goes on past the closing of the ad to show that neither the close nor later frames pay a
  // second time.
  Seconds(3.0);
  EXPECT_EQ(owner.paid, 1);
  EXPECT_FALSE(ads->RewardHandle);
}

TEST_F(AdsTest, TwoRewardsInTurnPayEachHandlerOnce) {
  StartAds();
  int first = 0;
  int second = 0;
  ads->ShowRewardedVideo(game::RewardHandler([&] { ++first; }));
  // A video takes 2 s on screen and the next load 0.5 s, so 3 s leave one ready for the second
  // call.
  Seconds(3.0);  // watched, closed, and the next video loaded
  ads->ShowRewardedVideo(game::RewardHandler([&] { ++second; }));
  Seconds(3.0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

struct NoPayCase {
  const char* name;
  bool filled;
  packages::AdViewer viewer;
  bool panelShown;
};

TEST_F(AdsTest, NoRewardWithoutAVideoReadyOrWatchedToTheEnd) {
  const NoPayCase cases[] = {
      {"no video ready", false, packages::AdViewer::Complete, true},
      {"closed early", true, packages::AdViewer::CloseEarly, false},
  };
  for (const NoPayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fill is set before the start, so in the opening case the load made at startup already finds
    // no video.
    network.Settings().Of(AdFormat::Rewarded).fill = c.filled;
    network.Settings().viewer = c.viewer;
    if (!ads->InitSucceded) StartAds();
    // The second case runs on an SDK that is already started and has no video, so it has to ask
    // for one itself.
    network.LoadRewardedAd("rewarded");
    Seconds(1.0);
    // Hides the panel the previous case may have opened, so its state below comes from this call.
    ads->NoAdsAvailablePanel->SetActive(false);
    const auto loadsBefore = Records("ad", {{"op", "load"}, {"format", "REWARDED"}}).size();
    const int shownBefore = Count("RewardedAd");
    int paid = 0;
    ads->ShowRewardedVideo(game::RewardHandler([&] { ++paid; }));
    EXPECT_EQ(ads->NoAdsAvailablePanel->IsActiveSelf(), c.panelShown);
    EXPECT_EQ(Count("RewardedAd"), shownBefore + (c.panelShown ? 0 : 1));
    if (c.panelShown) {
      // Asking without a video ready also requests one new load, so a later attempt can succeed.
      EXPECT_EQ(Records("ad", {{"op", "load"}, {"format", "REWARDED"}}).size(), loadsBefore + 1);
    }
    Seconds(3.0);
    EXPECT_EQ(paid, 0);
  }
}

TEST_F(AdsTest, RewardForAnObjectThatIsGoneIsDroppedWithOneErrorLine) {
  StartAds();
  auto& owner = world->CreateObject("Driver").Add<Rewarded>();
  ads->ShowRewardedVideo(game::RewardHandler(owner, [&owner] { ++owner.paid; }));
  // The video is already showing and its handler is stored, so the owner disappears between the
  // request and the reward.
  engine::Destroy(&owner.GetSceneObject());
  errors.clear();
  // Covers the rest of the video and the frame in which the reward would be paid. The handler is
  // dropped there, leaving one error line and no pending handler.
  Seconds(3.0);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(ads->RewardHandle);
}

TEST_F(AdsTest, NothingShowsBeforeTheSdkHasStarted) {
  // Begins the start but does not wait for it: the network needs 0.5 s, and the test steps one
  // frame and 0.2 s, so every request falls in between.
  ads->initialize(true);
  game::GameManager& manager = MakeGameManager(gameScene);
  manager.interPanel->SetActive(true);
  int paid = 0;
  ads->ShowInterstitial();
  ads->InterPanelInterstitialClicked();
  ads->ShowRewardedVideo(game::RewardHandler([&] { ++paid; }));
  ads->ShowBanner(packages::AdPosition::TopCenter);
  ads->ShowAppOpen();
  Seconds(0.2);
  EXPECT_FALSE(ads->InitSucceded);
  // No request was kept for later either: nothing is shown or created, no panel changes and no
  // event is counted.
  EXPECT_TRUE(Records("ad", {{"op", "show"}}).empty());
  EXPECT_TRUE(Records("ad", {{"op", "create"}}).empty());
  EXPECT_FALSE(ads->NoAdsAvailablePanel->IsActiveSelf());
  EXPECT_FALSE(ads->BannerBar->IsActiveSelf());
  EXPECT_TRUE(manager.interPanel->IsActiveSelf());
  EXPECT_EQ(Count("InterAd") + Count("RewardedAd"), 0);
}

struct AdBreakCase {
  const char* name;
  bool ready;
  int coinsAfter;
  int interCountAfter;
  int coinsBefore = 5;
};

TEST_F(AdsTest, AdBreakInterstitialPaysTenCoinsWhenItStartsAndRefreshesTheLabel) {
  // The reward is ten coins, 5 + 10 = 15. At the limit, 2147483640 + 10 would pass the largest int
  // by 3, so the balance stops at 2147483647. When nothing is ready the coins and the count stay,
  // but the panel still closes.
  const AdBreakCase cases[] = {{"ready", true, 15, 1},
                               {"ready, at the limit", true, 2147483647, 1, 2147483640},
                               {"not ready", false, 5, 0}};
  for (const AdBreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    network.Settings().Of(AdFormat::Interstitial).fill = c.ready;
    if (!ads->InitSucceded) StartAds();
    AdsManagerWrapper::ResetClocks();
    ads->interCount = 0;
    game::GameManager& manager = MakeGameManager(gameScene);
    manager.interPanel->SetActive(true);
    // Written after the manager's start frame. The case that is not ready steps no further frame,
    // so its label of 5 has to come from the click itself.
    engine::Prefs::SetInt(game::Constants::CoinsKey, c.coinsBefore);
    if (c.ready) Frames(60);  // the load that followed the last close
    ads->InterPanelInterstitialClicked();
    EXPECT_EQ(OnScreen(AdFormat::Interstitial), c.ready);
    EXPECT_EQ(engine::Prefs::GetInt(game::Constants::CoinsKey), c.coinsAfter);
    EXPECT_EQ(manager.coinText->text, std::to_string(c.coinsAfter));
    EXPECT_FALSE(manager.interPanel->IsActiveSelf());
    EXPECT_EQ(ads->interCount, c.interCountAfter);
    network.CloseAd();
    // Each case makes its own manager, so this one has to go before the next registers.
    engine::Destroy(&manager.GetSceneObject());
    Frames(1);
  }
}

TEST_F(AdsTest, AdBreakWithinThePacingLeavesPanelAndCoinsAlone) {
  StartAds();
  ads->ShowInterstitial();
  CloseAd();
  game::GameManager& manager = MakeGameManager(gameScene);
  manager.interPanel->SetActive(true);
  // Lets the next interstitial load, so the 20 s pacing is what refuses it. A refusal by pacing
  // leaves the panel open, whereas a missing ad closes it.
  Seconds(1.0);
  ads->InterPanelInterstitialClicked();
  EXPECT_EQ(network.OnScreen(), nullptr);
  EXPECT_TRUE(manager.interPanel->IsActiveSelf());
  EXPECT_EQ(engine::Prefs::GetInt(game::Constants::CoinsKey), 0);
}

struct SceneCase {
  const char* scene;
  int buildIndex;
};

// Every game scene's ad break must end when its interstitial closes, not only the one that
// happens to sit at build index 2.
TEST_F(AdsTest, ClosingInterstitialEndsTheAdBreakOfTheActiveGameScene) {
  const SceneCase cases[] = {{"Gameplay1", 3}, {"Gameplay11", 2}, {"Gameplay12", 4}};
  StartAds();
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.scene);
    const engine::SceneId scene = world->CreateScene(c.scene, c.buildIndex);
    // The close looks for the game manager by the active scene, so the scene is made active before
    // its manager is built and the ad shown.
    world->SetActiveScene(scene);
    game::GameManager& manager = MakeGameManager(scene);
    manager.adBreak = true;
    AdsManagerWrapper::ResetClocks();
    ASSERT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial();
    CloseAd();
    EXPECT_FALSE(manager.adBreak);
    world->UnloadScene(scene);
    // Gives the interstitial requested after the close time to load for the next scene.
    Seconds(1.0);
  }
}

TEST_F(AdsTest, ClosingInterstitialOutsideAGameSceneTouchesNoGameManager) {
  StartAds();
  game::GameManager& manager = MakeGameManager(gameScene);
  manager.adBreak = true;
  // The manager is still alive and in its break, so an untouched adBreak shows that the active
  // scene decides, not what happens to be loaded.
  world->SetActiveScene(world->CreateScene("Main Menu", 0));  // the game scene stays loaded behind it
  ads->ShowInterstitial();
  errors.clear();
  CloseAd();
  EXPECT_TRUE(manager.adBreak);
  world->UnloadScene(gameScene);
  AdsManagerWrapper::ResetClocks();
  Seconds(1.0);
  ads->ShowInterstitial();
  // Lines logged by unloading or showing are not of interest; the close alone must stay quiet.
  errors.clear();
  CloseAd();  // the game manager is gone: nothing to clear, nothing to complain about
  EXPECT_TRUE(errors.empty());
}

TEST_F(AdsTest, BannerShowsOnceAndIsCreatedAgainAfterAHide) {
  StartAds();
  ads->ShowBanner(packages::AdPosition::TopCenter);
  // While a banner is up, a second request is ignored: there is still one create record and the
  // position stays at the top centre.
  ads->ShowBanner(packages::AdPosition::BottomRight);
  EXPECT_EQ(Records("ad", {{"op", "create"}}).size(), 1u);
  EXPECT_EQ(Records("ad", {{"op", "extra-parameter"}, {"key", "adaptive_banner"}, {"value", "true"}}).size(), 1u);
  EXPECT_TRUE(ads->BannerBar->IsActiveSelf());
  EXPECT_EQ(network.ViewOf("banner").position, packages::AdPosition::TopCenter);
  ads->HideBanner();
  EXPECT_FALSE(ads->BannerBar->IsActiveSelf());
  EXPECT_FALSE(network.ViewOf("banner").shown);
  // After a hide the position asked for counts again, because the banner is made anew.
  ads->ShowBanner(packages::AdPosition::BottomLeft);
  EXPECT_EQ(network.ViewOf("banner").position, packages::AdPosition::BottomLeft);
  EXPECT_TRUE(network.ViewOf("banner").shown);
}

TEST_F(AdsTest, TheRectangleBannerShowsWhereAskedOnceTheSdkHasStartedHidesAgainAndNeedsItsAdUnit) {
  // Asked for before the start, so it must not be remembered and appear once the SDK is running.
  ads->ShowRectBanner(packages::AdPosition::BottomRight);
  EXPECT_FALSE(network.ViewOf("mrec").created) << "before the start";
  StartAds();
  ads->ShowRectBanner(packages::AdPosition::BottomRight);
  EXPECT_TRUE(network.ViewOf("mrec").shown);
  EXPECT_EQ(network.ViewOf("mrec").position, packages::AdPosition::BottomRight);
  ads->HideRectBanner();
  EXPECT_FALSE(network.ViewOf("mrec").shown);
  ads->RectBannerID.clear();  // a game without the ad unit asks for nothing
  ads->ShowRectBanner(packages::AdPosition::BottomRight);
  EXPECT_FALSE(network.ViewOf("mrec").shown);
  EXPECT_TRUE(errors.empty());
}

// The three reports of one revenue notice, in order, field by field.
TEST_F(AdsTest, RevenueIsReportedToTheThreeServicesInOrder) {
  StartAds();
  // The fixture turns this off; with it off, the event-analytics report would be left out and the
  // indices below would shift.
  game::EventAnalytics::analyticsInitialized = true;
  world->Service<packages::EventAnalyticsService>().SetAnalyticsCollectionEnabled(true);
  world->Service<packages::RemoteAnalyticsService>().Initialize();
  Frames(1);
  // Drops the records of the startup, so that index 0 is the event of the show itself.
  records.clear();
  ads->ShowInterstitial();
  Frames(1);
  const std::vector<engine::Json> events = Records("event");
  // One event for the show and then one report for each of the three services. The assertion
  // guards the indexing below.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["name"], "InterAd");
  EXPECT_EQ(events[1]["service"], "event-analytics");
  EXPECT_EQ(events[1]["name"], "ad_impression");
  // Parameters are compared as lists of pairs, so their order counts as well as their values. The
  // revenue of 0.0125 is the one the fixture sets for interstitials.
  EXPECT_EQ(events[1]["params"], engine::Json::parse(R"([["ad_platform", "Mediation"], ["ad_source", "Test Network"],
      ["ad_unit_name", "inter"], ["ad_format", "INTER"], ["value", 0.0125], ["currency", "USD"]])"));
  EXPECT_EQ(events[2]["service"], "attribution");
  EXPECT_EQ(events[2]["params"], engine::Json::parse(R"([["monetizationNetwork", "Mediation"],
      ["mediationNetwork", "simulated-ad-network"], ["revenue", 0.0125], ["currency", "USD"],
      ["additional", [["country", "US"], ["ad_unit", "inter"], ["ad_type", "INTER"], ["placement", "place"],
                      ["ecpm_payload", "encrypt"], ["custom", "foo"], ["custom_2", "bar"], ["af_quantity", "1"]]]])"));
  EXPECT_EQ(events[3]["service"], "analytics-remote-config");
  EXPECT_EQ(events[3]["name"], "ad_event");
  EXPECT_EQ(events[3]["params"], engine::Json::parse(R"([["type", "ad"], ["adType", "Interstitial"],
      ["network", "Mediation"], ["adUnit", "inter"], ["revenue", 0.0125]])"));
}

TEST_F(AdsTest, WithoutEventAnalyticsRevenueStillReachesTheOtherTwoServices) {
  StartAds();
  records.clear();
  ads->ShowBanner(packages::AdPosition::TopCenter);
  Frames(1);
  // A banner adds no show event of its own, so with event analytics off the list holds just the
  // attribution and remote-config reports.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ad_revenue", "ad_event"}));
  EXPECT_EQ(Records("event", {{"name", "ad_event"}})[0]["params"][1], engine::Json::parse(R"(["adType", "Banner"])"));
}

TEST_F(AdsTest, AdTypeFollowsTheFormatExactlyAndDefaultsToBanner) {
  // The match is case-sensitive, so "inter" is not "INTER" and falls back to Banner, as unknown
  // and empty formats do.
  const std::pair<const char*, packages::AdEventType> cases[] = {
      {"BANNER", packages::AdEventType::Banner},      {"INTER", packages::AdEventType::Interstitial},
      {"MREC", packages::AdEventType::Rectangle},     {"APPOPEN", packages::AdEventType::AppOpen},
      {"REWARDED", packages::AdEventType::Reward},    {"inter", packages::AdEventType::Banner},
      {"NATIVE", packages::AdEventType::Banner},      {"", packages::AdEventType::Banner},
  };
  for (const auto& [format, type] : cases) EXPECT_EQ(ads->GetAdType(format), type) << format;
}

TEST_F(AdsTest, ASecondAdManagerRemovesItselfAndTheFirstStaysRegistered) {
  engine::SceneObject& second = world->CreateObject("Ads Manager (2)");
  second.Add<AdsManagerWrapper>();
  // The duplicate is removed as frames run, so it can still be found until this one has passed.
  Frames(1);
  EXPECT_EQ(AdsManagerWrapper::Instance.Get(), ads);
  EXPECT_EQ(world->FindByPath("Ads Manager (2)"), nullptr);
  // The manager was made while the game scene was active; moving to the persistent scene lets it
  // outlive that scene's unloading.
  EXPECT_EQ(ads->GetSceneObject().GetScene(), engine::World::kPersistentScene);
}

}  // namespace
}  // namespace gametest
