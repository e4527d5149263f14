#pragma once
// The ad mediation SDK, simulated: a network that fills interstitial, rewarded, banner,
// rectangle-banner and app-open requests after a latency, puts an ad "on screen" for a
// while of real time, and reports back through notices. A full-screen ad holds the game
// still while it shows (World::HoldGame), as it covers the app on a phone.
//
// Settings (SDK key, known ad units, test devices, latencies, fill, revenue, how the
// viewer behaves) come from content/config/ads.json; script commands and tests change
// fill, viewer and start-up delay at run time. Every request and notice is a trace record
// of kind "ad"; the SDK key never appears there or in the log.
//
// Notices are queued and handed out on the main thread at the end of a frame. Each
// subscription names its owner component; once the owner is gone its notices are dropped
// and the subscription is forgotten, so a handler never runs for a destroyed object.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/content/ContentReport.h"
#include "platform/engine/objects/EnumNames.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/World.h"

namespace engine {
class Component;
}

namespace packages {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec, AppOpen };
inline constexpr int kAdFormatCount = 5;

/// The format's name in ad information records and settings: "INTER", "REWARDED",
/// "BANNER", "MREC", "APPOPEN".
const char* AdFormatName(AdFormat format);
/// The settings and script name of a format ("interstitial", "rewarded", "banner",
/// "mrec", "appopen"); false when `name` is none of them.
bool ParseAdFormat(const std::string& name, AdFormat& format);

/// Where a banner or a rectangle banner sits on screen.
enum class AdPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};
const char* AdPositionName(AdPosition position);
}  // namespace packages

template <>
struct engine::EnumNames<packages::AdPosition> {
  static constexpr const char* kNames[] = {"TopLeft",    "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                           "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
};

namespace packages {

/// What the network tells about one ad.
struct AdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // AdFormatName of the ad's format
  std::string NetworkName;
  std::string NetworkPlacement;
  std::string Placement;
  std::string CreativeIdentifier;
  double Revenue = 0.0;
  std::string RevenuePrecision;
};

struct AdReward {
  std::string Label;
  int Amount = 0;
};

struct SdkConfiguration {
  bool IsSuccessfullyInitialized = true;
  std::string CountryCode;
};

/// How the simulated viewer treats full-screen ads.
enum class AdViewer {
  Complete,    // watches to the end, then closes
  CloseEarly,  // closes before the end: a rewarded ad pays nothing
};

struct AdFormatSettings {
  /// Real seconds from a load request to the ad being ready (or the load failing).
  double loadLatency = 1.0;
  /// Whether loads of this format are filled.
  bool fill = true;
  /// Revenue reported for one impression, in US dollars.
  double revenue = 0.0;
  /// Real seconds a full-screen ad stays on screen when watched to the end.
  double showSeconds = 5.0;
};

struct AdNetworkSettings {
  std::string sdkKey;
  /// Ad unit id → format: loads for other units fail.
  std::map<std::string, AdFormat> adUnits;
  std::vector<std::string> testDevices;
  /// Real seconds from InitializeSdk to the initialized notice.
  double initDelay = 1.0;
  AdViewer viewer = AdViewer::Complete;
  /// Fraction of showSeconds after which an early-closing viewer closes.
  double closeEarlyFraction = 0.5;
  /// The name the mediation platform goes by in revenue reports.
  std::string platformName;
  /// The network that filled every ad ("ad_source" of revenue reports).
  std::string networkName;
  AdFormatSettings formats[kAdFormatCount];

  AdFormatSettings& Of(AdFormat format) { return formats[static_cast<int>(format)]; }
  const AdFormatSettings& Of(AdFormat format) const { return formats[static_cast<int>(format)]; }
};

/// Reads content/config/ads.json; each problem is one error line and that value keeps
/// its default.
AdNetworkSettings LoadAdNetworkSettings();
/// The same, adding the file's problems to `report` instead of logging them.
AdNetworkSettings ReadAdNetworkSettings(engine::ContentReport& report);

class AdNetwork : public engine::WorldService {
 public:
  using Owner = engine::Ref<engine::Component>;
  using InitializedNotice = std::function<void(const SdkConfiguration&)>;
  using AdNotice = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
  using RewardNotice = std::function<void(const std::string& adUnitId, const AdReward& reward, const AdInfo& info)>;

  /// Reads its settings from content/config/ads.json.
  explicit AdNetwork(engine::World& world);
  ~AdNetwork() override;

  /// The network of the current world.
  static AdNetwork& Current();

  // --- start-up ----------------------------------------------------------------------------
  void SetHasUserConsent(bool consent);
  void SetSdkKey(const std::string& sdkKey);
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers);
  /// Starts the SDK; the initialized notice follows after the start-up delay. A key that
  /// does not match the settings is one error line, and the SDK never starts.
  void InitializeSdk();
  bool IsInitialized() const { return initialized_; }

  // --- full-screen formats (show passes no placement and no custom data) -------------------
  void LoadInterstitial(const std::string& adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
  void ShowInterstitial(const std::string& adUnitId) { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewardedAd(const std::string& adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId) { Show(AdFormat::Rewarded, adUnitId); }
  void LoadAppOpenAd(const std::string& adUnitId) { Load(AdFormat::AppOpen, adUnitId); }
  bool IsAppOpenAdReady(const std::string& adUnitId) const { return IsReady(AdFormat::AppOpen, adUnitId); }
  void ShowAppOpenAd(const std::string& adUnitId) { Show(AdFormat::AppOpen, adUnitId); }

  // --- banners and rectangle banners --------------------------------------------------------
  /// (Re)creates the view at `position`; a create after a hide is accepted.
  void CreateBanner(const std::string& adUnitId, AdPosition position) { CreateView(AdFormat::Banner, adUnitId, position); }
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  void ShowBanner(const std::string& adUnitId) { SetViewShown(AdFormat::Banner, adUnitId, true); }
  void HideBanner(const std::string& adUnitId) { SetViewShown(AdFormat::Banner, adUnitId, false); }
  void CreateMRec(const std::string& adUnitId, AdPosition position) { CreateView(AdFormat::MRec, adUnitId, position); }
  void ShowMRec(const std::string& adUnitId) { SetViewShown(AdFormat::MRec, adUnitId, true); }
  void HideMRec(const std::string& adUnitId) { SetViewShown(AdFormat::MRec, adUnitId, false); }

  // --- notices --------------------------------------------------------------------------------
  void OnSdkInitialized(Owner owner, InitializedNotice handler);
  void OnInterstitialHidden(Owner owner, AdNotice handler);
  void OnRewardedAdHidden(Owner owner, AdNotice handler);
  void OnRewardedAdReceivedReward(Owner owner, RewardNotice handler);
  void OnAdRevenuePaid(AdFormat format, Owner owner, AdNotice handler);

  // --- what is on screen (for the windowed ad card) -----------------------------------------
  struct Showing {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    double startedAt = 0.0;  // real seconds since start
    double endsAt = 0.0;
  };
  /// The full-screen ad on screen, or null.
  const Showing* OnScreen() const { return showing_.get(); }
  struct View {
    bool created = false;
    bool shown = false;
    AdPosition position = AdPosition::BottomCenter;
  };
  /// The banner or rectangle banner of an ad unit (a default view when never created).
  View ViewOf(const std::string& adUnitId) const;
  /// The viewer presses close now: a rewarded ad not watched to the end pays nothing.
  void CloseAd();

  // --- simulation controls (script commands, tests) ----------------------------------------
  AdNetworkSettings& Settings() { return settings_; }
  const AdNetworkSettings& Settings() const { return settings_; }

 private:
  struct Pending;
  struct Subscription;
  struct Notice;

  void Load(AdFormat format, const std::string& adUnitId);
  bool IsReady(AdFormat format, const std::string& adUnitId) const;
  void Show(AdFormat format, const std::string& adUnitId);
  void CreateView(AdFormat format, const std::string& adUnitId, AdPosition position);
  void SetViewShown(AdFormat format, const std::string& adUnitId, bool shown);
  bool KnownUnit(AdFormat format, const std::string& adUnitId, const char* op) const;
  AdInfo InfoFor(AdFormat format, const std::string& adUnitId) const;
  void Impression(AdFormat format, const std::string& adUnitId);
  void EndShow(bool watchedToEnd);
  void Queue(Notice notice);
  void OnEndOfFrame();
  double Now() const;

  engine::World& world_;
  AdNetworkSettings settings_;
  std::string sdkKey_;
  bool starting_ = false;
  double startsAt_ = 0.0;
  bool initialized_ = false;
  std::vector<std::unique_ptr<Pending>> pending_;
  std::map<std::string, AdInfo> ready_;
  std::map<std::string, View> views_;
  std::unique_ptr<Showing> showing_;
  bool showingWatchedToEnd_ = false;
  std::vector<std::unique_ptr<Subscription>> subscriptions_;
  std::vector<std::unique_ptr<Notice>> notices_;
};

}  // namespace packages
