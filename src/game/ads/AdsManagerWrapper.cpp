/*
 * Drives the ad network for the whole game from one object that survives scene changes. initialize
 * starts the SDK, whose callback sets InitSucceded, loads the first ads and subscribes to their
 * events; until then the show methods do nothing. Interstitials and app-open ads are held back by
 * two static UTC clocks, and closing an interstitial or a rewarded video loads the next one. A
 * reward only raises a flag, which Update turns into a call of the stored handler. Paid revenue is
 * passed on to the analytics and attribution services.
 */
#include "game/ads/AdsManagerWrapper.h"

#include <limits>

#include "game/analytics/Analyzer.h"
#include "game/analytics/EventAnalytics.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/StoredBalance.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/analytics/Attribution.h"
#include "platform/packages/analytics/EventAnalytics.h"

namespace game {

using packages::AdNetwork;

namespace {

// Start value of both clocks, so the first check passes without waiting for a delay.
constexpr double kLongAgo = std::numeric_limits<double>::lowest();
// Least gap between two app-open attempts on resume; interstitials use InterDelay instead.
constexpr double kAppOpenWindowSeconds = 30.0;
constexpr int kAdBreakCoins = 10;
const std::string kCurrency = "USD";

// From "long ago" this is about 1.8e308 seconds: still finite, and more than any delay.
double SecondsSince(double stamp) { return engine::Time::UtcNow() - stamp; }

AdNetwork& Sdk() { return AdNetwork::Current(); }

// The name is only for the log, to tell which reference is unassigned.
void SetPanelActive(const engine::Ref<engine::SceneObject>& panel, bool active, const char* name) {
  if (engine::SceneObject* object = panel.Get()) object->SetActive(active);
  else engine::Log::Error(std::string("AdsManagerWrapper: ") + name + " is not assigned");
}

}  // namespace

double AdsManagerWrapper::Time1ForAds = kLongAgo;
double AdsManagerWrapper::TimeForInterAds = kLongAgo;

// An empty handler does nothing, and one made without an owner runs unconditionally. With an owner
// it runs only while that object still exists, since the video may outlast the object whose state
// the call would touch.
void RewardHandler::operator()() const {
  if (!call_) return;
  if (hasOwner_ && !owner_.Get()) {
    engine::Log::Error("reward handler skipped: the object that asked for the rewarded video is gone");
    return;
  }
  call_();
}

void AdsManagerWrapper::ResetClocks() {
  Time1ForAds = kLongAgo;
  TimeForInterAds = kLongAgo;
}

// The first instance wins. A later one, such as the copy in a scene that is loaded again, destroys
// its own object and leaves Instance alone, so the ad state and subscriptions of the first carry
// on.
void AdsManagerWrapper::OnCreate() {
  if (AdsManagerWrapper* existing = Instance.Get(); existing && existing != this) {
    engine::Destroy(&GetSceneObject());
    return;
  }
  Instance = this;
  engine::KeepAcrossScenes(GetSceneObject());
}

void AdsManagerWrapper::initialize(bool /*agree*/) {
  AdNetwork& sdk = Sdk();
  // consent is always reported as granted
  sdk.SetHasUserConsent(true);
  Log("InitCalled");
  // Subscribed before InitializeSdk, so the callback is in place however soon start-up completes.
  // The key and the test devices are likewise set before the start.
  sdk.OnSdkInitialized(this, [this](const packages::SdkConfiguration& configuration) { OnSdkInitialized(configuration); });
  sdk.SetSdkKey(SdkKey);
  sdk.SetTestDeviceAdvertisingIdentifiers(TestDevices);
  sdk.InitializeSdk();
}

// Opens the gate for the rest of the class: InitSucceded is set first, then one ad of each
// full-screen kind is requested so that it can be ready by the time it is wanted.
void AdsManagerWrapper::OnSdkInitialized(const packages::SdkConfiguration& /*configuration*/) {
  InitSucceded = true;
  Log("InitSuccess");
  AdNetwork& sdk = Sdk();
  sdk.LoadInterstitial(InterID);
  sdk.LoadRewardedAd(RewardedID);
  sdk.LoadAppOpenAd(AppOpenID);

  auto hidden = [this](const std::string& id, const packages::AdInfo& info) { OnInterstitialHiddenEvent(id, info); };
  auto revenue = [this](const std::string& id, const packages::AdInfo& info) { OnAdRevenuePaidEvent(id, info); };
  sdk.OnInterstitialHidden(this, hidden);
  // One revenue callback serves all five formats; OnAdRevenuePaidEvent tells them apart by the
  // format in the ad info.
  for (packages::AdFormat format : {packages::AdFormat::Rewarded, packages::AdFormat::Banner, packages::AdFormat::MRec,
                                    packages::AdFormat::Interstitial, packages::AdFormat::AppOpen}) {
    sdk.OnAdRevenuePaid(format, this, revenue);
  }
  sdk.OnRewardedAdHidden(this, [this](const std::string& id, const packages::AdInfo& info) {
    OnRewardedAdHiddenEvent(id, info);
  });
}

// A plain query that leaves the clock as it is. The comparison is strict: with an InterDelay of
// 40, exactly 40 seconds is still too early.
bool AdsManagerWrapper::isDealayCompleteForInterAds() { return SecondsSince(TimeForInterAds) > InterDelay; }

void AdsManagerWrapper::setTimeForInterAds() { TimeForInterAds = engine::Time::UtcNow(); }

// Not a plain query: a check that passes also restarts the window. If one passes at second 100, a
// check at 125 fails and leaves the stamp at 100, and one at 131 passes and moves it to 131. Call
// it only when an attempt will follow.
bool AdsManagerWrapper::isDealayCompleteForAds() {
  const bool passed = SecondsSince(Time1ForAds) > kAppOpenWindowSeconds;
  if (passed) setTime1ForAds();
  return passed;
}

void AdsManagerWrapper::setTime1ForAds() { Time1ForAds = engine::Time::UtcNow(); }

bool AdsManagerWrapper::IsInterstitialReady() const { return Sdk().IsInterstitialReady(InterID); }

// Shows an interstitial without touching interCount or the coins. When none is ready it only
// requests a load, and the caller is not told that nothing appeared.
void AdsManagerWrapper::ShowInterstitial() {
  if (!InitSucceded || !isDealayCompleteForInterAds()) return;
  if (IsInterstitialReady()) {
    Sdk().ShowInterstitial(InterID);
    Analyzer::CustomEvent("InterAd");
  } else {
    Sdk().LoadInterstitial(InterID);
  }
}

// The ad-break variant of ShowInterstitial: it also counts the ad, pays coins and closes the
// interstitial panel. If the SDK is not up or the delay has not passed, it returns before any of
// this, and the panel stays as it was.
void AdsManagerWrapper::InterPanelInterstitialClicked() {
  if (!InitSucceded || !isDealayCompleteForInterAds()) return;
  if (IsInterstitialReady()) {
    Sdk().ShowInterstitial(InterID);
    Analyzer::CustomEvent("InterAd");
    // AdBreak picks its next step from this count: going from 0 to 1 makes the next break ask for
    // an interstitial directly, and going from 2 to 3 brings the first-ad panel back.
    ++interCount;
    // paid when the ad starts, not when it closes
    AddToStoredBalance(Constants::CoinsKey, kAdBreakCoins);
  } else {
    Sdk().LoadInterstitial(InterID);
  }
  // From here on it no longer matters whether an ad was shown: the panel closes in both cases.
  // Without a manager only the display is skipped, as any coins are already stored.
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) {
    engine::Log::Error("AdsManagerWrapper: no game manager to hide the interstitial panel of");
    return;
  }
  SetPanelActive(manager->interPanel, false, "interPanel");
  // Read back from storage, so the label includes the coins just added.
  if (engine::Text* coins = manager->coinText.Get()) {
    coins->SetText(std::to_string(ReadStoredBalance(Constants::CoinsKey)));
  } else {
    engine::Log::Error("AdsManagerWrapper: the game manager's coinText is not assigned");
  }
}

void AdsManagerWrapper::OnInterstitialHiddenEvent(std::string /*adUnitId*/, packages::AdInfo /*adInfo*/) {
  // The delay runs from the closing of the ad, so time spent watching it does not count towards
  // InterDelay.
  setTimeForInterAds();
  // Whichever game scene is active, its own live manager ends the ad break; outside the
  // game scenes the last manager is gone and nothing is touched.
  if (GameManager* manager = GameManager::Instance.Get();
      manager && manager->GetSceneObject().GetScene() == engine::World::Current().ActiveScene()) {
    manager->adBreak = false;
  }
  Sdk().LoadInterstitial(InterID);
}

void AdsManagerWrapper::ShowRewardedVideo(RewardHandler _Reward) {
  // Before the SDK is up the request is dropped, handler included, and no panel appears.
  if (!InitSucceded) return;
  // subscribed on every call, as the handler only raises a flag
  Sdk().OnRewardedAdReceivedReward(this, [this](const std::string& id, const packages::AdReward& reward,
                                                const packages::AdInfo& info) {
    OnRewardedAdReceivedRewardEvent(id, reward, info);
  });
  if (IsRewardedVideoAvailable()) {
    // Stored before the ad is shown, so that a reward finds its handler however early it arrives.
    // It replaces a handler left over from a video closed without a reward.
    RewardHandle = std::move(_Reward);
    Sdk().ShowRewardedAd(RewardedID);
    engine::Log::Error("Rewarded Video Called");
    Analyzer::CustomEvent("RewardedAd");
  } else {
    // The handler is not kept for the ad being loaded; the player has to ask again.
    SetPanelActive(NoAdsAvailablePanel, true, "NoAdsAvailablePanel");
    Sdk().LoadRewardedAd(RewardedID);
  }
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() { return InitSucceded && Sdk().IsRewardedAdReady(RewardedID); }

void AdsManagerWrapper::OnRewardedAdReceivedRewardEvent(std::string /*adUnitId*/, packages::AdReward /*reward*/,
                                                        packages::AdInfo /*adInfo*/) {
  isRewarded = true;
}

// Delivers a reward in the frame update rather than inside the SDK's callback. Because isRewarded
// is a flag and not a counter, several reward events before one update lead to a single call.
void AdsManagerWrapper::Update() {
  if (!isRewarded) return;
  isRewarded = false;
  if (!RewardHandle) return;
  // cleared before the call, so a handler that asks for another video keeps the new one
  const RewardHandler handler = std::move(RewardHandle);
  // A moved-from handler need not be empty, so it is replaced explicitly; otherwise a later reward
  // could run the old call again.
  RewardHandle = RewardHandler();
  handler();
}

// Only fetches the next video. The stored handler is left alone, because the reward may still be
// waiting for Update when the ad closes.
void AdsManagerWrapper::OnRewardedAdHiddenEvent(std::string /*adUnitId*/, packages::AdInfo /*adInfo*/) {
  Sdk().LoadRewardedAd(RewardedID);
}

// Plays a rewarded video whose handler does nothing, so no balance changes here.
void AdsManagerWrapper::Reward_Coin() {
  static const RewardHandler noReward([] {});
  ShowRewardedVideo(noReward);
}

// While a banner is up, a further call is ignored even with another position; to move it, call
// HideBanner first. BannerShown keeps the ad and its BannerBar backing in step.
void AdsManagerWrapper::ShowBanner(packages::AdPosition pos) {
  if (!InitSucceded || BannerShown) return;
  AdNetwork& sdk = Sdk();
  sdk.CreateBanner(BannerID, pos);
  sdk.SetBannerExtraParameter(BannerID, "adaptive_banner", "true");
  sdk.ShowBanner(BannerID);
  SetPanelActive(BannerBar, true, "BannerBar");
  BannerShown = true;
}

void AdsManagerWrapper::HideBanner() {
  if (!InitSucceded || !BannerShown) return;
  Sdk().HideBanner(BannerID);
  SetPanelActive(BannerBar, false, "BannerBar");
  BannerShown = false;
}

// Does nothing when no RectBannerID is configured. Unlike ShowBanner it keeps no shown flag, so
// each call creates and shows the rectangle again.
void AdsManagerWrapper::ShowRectBanner(packages::AdPosition pos) {
  if (!InitSucceded || RectBannerID.empty()) return;
  AdNetwork& sdk = Sdk();
  sdk.CreateMRec(RectBannerID, pos);
  sdk.ShowMRec(RectBannerID);
}

void AdsManagerWrapper::HideRectBanner() {
  if (!InitSucceded || RectBannerID.empty()) return;
  Sdk().HideMRec(RectBannerID);
}

void AdsManagerWrapper::ShowAppOpen() {
  if (!InitSucceded) return;
  AdNetwork& sdk = Sdk();
  if (sdk.IsAppOpenAdReady(AppOpenID)) sdk.ShowAppOpenAd(AppOpenID);
  // Runs in both cases: it replaces the ad just shown, or fetches one for the next attempt when
  // none was ready.
  sdk.LoadAppOpenAd(AppOpenID);
}

// Only a resume matters. If AdShown is set, that one resume is used up: the flag is cleared and
// the app-open clock is neither checked nor restarted, so the following resume is judged normally.
void AdsManagerWrapper::OnAppPaused(bool paused) {
  if (paused) return;
  if (AdShown) {
    AdShown = false;
    return;
  }
  // The check restarts the clock even if ShowAppOpen then finds no ad ready, so the next attempt
  // comes more than 30 seconds later.
  if (isDealayCompleteForAds()) ShowAppOpen();
}

void AdsManagerWrapper::OnAdRevenuePaidEvent(std::string adUnitId, packages::AdInfo adInfo) {
  const double revenue = adInfo.Revenue;
  const std::string& platform = Sdk().Settings().platformName;
  // Only this event waits for analytics to be initialised; the two reports below are sent
  // regardless.
  if (EventAnalytics::analyticsInitialized) {
    packages::EventAnalyticsService::Current().LogEvent(
        "ad_impression", {{"ad_platform", platform},
                          {"ad_source", adInfo.NetworkName},
                          {"ad_unit_name", adInfo.AdUnitIdentifier},
                          {"ad_format", adInfo.AdFormat},
                          {"value", revenue},
                          {"currency", kCurrency}});
  }
  packages::AttributionService::Current().LogAdRevenue(platform, packages::MediationNetwork::SimulatedAdNetwork,
                                                       revenue, kCurrency,
                                                       {{"country", "US"},
                                                        {"ad_unit", adUnitId},
                                                        {"ad_type", adInfo.AdFormat},
                                                        {"placement", "place"},
                                                        {"ecpm_payload", "encrypt"},
                                                        {"custom", "foo"},
                                                        {"custom_2", "bar"},
                                                        {"af_quantity", "1"}});
  packages::RemoteAnalyticsService::Current().AdEvent(GetAdType(adInfo.AdFormat), platform, adUnitId, revenue);
}

// Matches the format string exactly, case included. Anything unknown counts as a banner: "INTER"
// gives Interstitial, but "INTERSTITIAL" or "inter" gives Banner.
packages::AdEventType AdsManagerWrapper::GetAdType(std::string AdFormat) {
  using packages::AdEventType;
  if (AdFormat == "BANNER") return AdEventType::Banner;
  if (AdFormat == "INTER") return AdEventType::Interstitial;
  if (AdFormat == "MREC") return AdEventType::Rectangle;
  if (AdFormat == "APPOPEN") return AdEventType::AppOpen;
  if (AdFormat == "REWARDED") return AdEventType::Reward;
  return AdEventType::Banner;
}

void AdsManagerWrapper::Log(std::string text) {
  // Logged before the label takes the text, since the move below leaves the string unspecified.
  // The label shows just the latest message.
  engine::Log::Info(text);
  if (engine::Text* label = _log.Get()) label->SetText(std::move(text));
}

void AdsManagerWrapper::ShowPanel(engine::SceneObject* Panel) {
  if (Panel) Panel->SetActive(true);
  else engine::Log::Error("AdsManagerWrapper.ShowPanel: no panel given");
}

void AdsManagerWrapper::HidePanel(engine::SceneObject* Panel) {
  if (Panel) Panel->SetActive(false);
  else engine::Log::Error("AdsManagerWrapper.HidePanel: no panel given");
}

// The strings are independent of the C++ names, so renaming a member does not rename its entry
// here. The static clocks, InterDelay, BannerShown and RewardHandle have no entry.
void AdsManagerWrapper::Describe(engine::TypeBuilder<AdsManagerWrapper>& t) {
  t.Field("SdkKey", &AdsManagerWrapper::SdkKey);
  t.Field("InterID", &AdsManagerWrapper::InterID);
  t.Field("RewardedID", &AdsManagerWrapper::RewardedID);
  t.Field("BannerID", &AdsManagerWrapper::BannerID);
  t.Field("RectBannerID", &AdsManagerWrapper::RectBannerID);
  t.Field("AppOpenID", &AdsManagerWrapper::AppOpenID);
  t.Field("TestDevices", &AdsManagerWrapper::TestDevices);
  t.Field("_log", &AdsManagerWrapper::_log);
  t.Field("isRewarded", &AdsManagerWrapper::isRewarded);
  t.Field("InitSucceded", &AdsManagerWrapper::InitSucceded);
  t.Field("AdShown", &AdsManagerWrapper::AdShown);
  t.Field("BannerBar", &AdsManagerWrapper::BannerBar);
  t.Field("NoAdsAvailablePanel", &AdsManagerWrapper::NoAdsAvailablePanel);
  t.Field("interCount", &AdsManagerWrapper::interCount);
  t.Operation("initialize", &AdsManagerWrapper::initialize);
  t.Operation("ShowInterstitial", &AdsManagerWrapper::ShowInterstitial);
  t.Operation("InterPanelInterstitialClicked", &AdsManagerWrapper::InterPanelInterstitialClicked);
  t.Operation("ShowBanner", &AdsManagerWrapper::ShowBanner);
  t.Operation("HideBanner", &AdsManagerWrapper::HideBanner);
  t.Operation("ShowRectBanner", &AdsManagerWrapper::ShowRectBanner);
  t.Operation("HideRectBanner", &AdsManagerWrapper::HideRectBanner);
  t.Operation("ShowAppOpen", &AdsManagerWrapper::ShowAppOpen);
  t.Operation("Reward_Coin", &AdsManagerWrapper::Reward_Coin);
  t.Operation("Log", &AdsManagerWrapper::Log);
  t.Operation("ShowPanel", &AdsManagerWrapper::ShowPanel);
  t.Operation("HidePanel", &AdsManagerWrapper::HidePanel);
}

ENGINE_REGISTER_COMPONENT(AdsManagerWrapper)

}  // namespace game
