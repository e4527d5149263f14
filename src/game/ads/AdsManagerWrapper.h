#pragma once
// The one place where the game talks to the ad SDK: starts it, keeps one interstitial, one
// rewarded video and one app-open ad loaded, paces interstitials on the UTC clock, pays
// rewarded videos in the frame after the reward, shows the banner, shows app-open ads on
// return to the foreground, and reports every ad's revenue to the analytics services.
// Lives for the whole run (survives scene loads) and is reached through `Instance`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

/// A reward handler: a call without arguments and, when it acts on a scene object, that
/// object's component. The call is skipped (one error line) once that component is gone,
/// so a handler may capture its owner's `this`; an owner-less handler must capture
/// handles only.
class RewardHandler {
 public:
  RewardHandler() = default;
  explicit RewardHandler(std::function<void()> call) : call_(std::move(call)) {}
  RewardHandler(engine::Component& owner, std::function<void()> call)
      : owner_(&owner), hasOwner_(true), call_(std::move(call)) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  /// Runs the call unless its owner is gone.
  void operator()() const;

 private:
  engine::Ref<engine::Component> owner_;
  bool hasOwner_ = false;
  std::function<void()> call_;
};

class AdsManagerWrapper : public engine::Behaviour {
 public:
  std::string SdkKey;
  std::string InterID;
  std::string RewardedID;
  std::string BannerID;
  /// The rectangle banner's ad unit; empty, the placements' requests show nothing.
  std::string RectBannerID;
  std::string AppOpenID;
  std::vector<std::string> TestDevices;
  engine::Ref<engine::Text> _log;
  RewardHandler RewardHandle;
  bool isRewarded = false;
  bool InitSucceded = false;
  bool AdShown = false;
  engine::Ref<engine::SceneObject> BannerBar;
  engine::Ref<engine::SceneObject> NoAdsAvailablePanel;
  int interCount = 0;

  static inline engine::Ref<AdsManagerWrapper> Instance;
  /// Interstitial pacing in seconds; also the first-ad delay of a game scene.
  static inline int InterDelay = 20;

  void OnCreate() override;
  void Update() override;
  void OnAppPaused(bool paused) override;

  void initialize(bool agree);
  void ShowInterstitial();
  /// The ad-break variant: a shown interstitial pays 10 coins; hides the game manager's
  /// interstitial panel and refreshes its coin text.
  void InterPanelInterstitialClicked();
  void ShowRewardedVideo(RewardHandler _Reward);
  bool IsRewardedVideoAvailable();
  /// Whether the SDK has the interstitial of `InterID` ready (the game manager's ad-break check).
  bool IsInterstitialReady() const;
  void ShowBanner(packages::AdPosition pos);
  void HideBanner();
  void ShowRectBanner(packages::AdPosition pos);
  void HideRectBanner();
  void ShowAppOpen();
  bool isDealayCompleteForInterAds();
  void setTimeForInterAds();
  bool isDealayCompleteForAds();
  void setTime1ForAds();
  void Reward_Coin();
  void Log(std::string text);
  void ShowPanel(engine::SceneObject* Panel);
  void HidePanel(engine::SceneObject* Panel);
  packages::AdEventType GetAdType(std::string AdFormat);

  static void Describe(engine::TypeBuilder<AdsManagerWrapper>& t);

  /// Resets the two ad clocks to "long ago" (each process starts so; tests start so too).
  static void ResetClocks();

 private:
  void OnSdkInitialized(const packages::SdkConfiguration& configuration);
  void OnInterstitialHiddenEvent(std::string adUnitId, packages::AdInfo adInfo);
  void OnRewardedAdHiddenEvent(std::string adUnitId, packages::AdInfo adInfo);
  void OnRewardedAdReceivedRewardEvent(std::string adUnitId, packages::AdReward reward, packages::AdInfo adInfo);
  void OnAdRevenuePaidEvent(std::string adUnitId, packages::AdInfo adInfo);

  bool BannerShown = false;

  // UTC seconds; the earliest representable time until first stamped.
  static double Time1ForAds;
  static double TimeForInterAds;
};

}  // namespace game
