/*
 * Plays the part of an ad network inside the world: settings from config/ads.json decide start-up
 * delay, load latency, fill, show length and revenue. InitializeSdk and Load only note when
 * something falls due; OnEndOfFrame, hooked in by the constructor, moves that state on and hands
 * queued notices to subscribers. Start-up has to finish before Load or CreateView does more than
 * trace, and a full-screen ad has to be loaded before Show accepts it. Banners and rectangles go
 * through CreateView and SetViewShown instead and need no Load.
 */
#include "platform/packages/ads/AdNetwork.h"

#include <algorithm>
#include <variant>

#include "platform/engine/content/Content.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace packages {

namespace {

// `info` is the name given out in AdInfo and traces, `setting` the one config/ads.json uses.
struct FormatNames {
  AdFormat format;
  const char* info;
  const char* setting;
};
// Lookups index this table by the format's numeric value, so the rows have to follow the order of
// the enumerators.
constexpr FormatNames kFormats[kAdFormatCount] = {
    {AdFormat::Interstitial, "INTER", "interstitial"}, {AdFormat::Rewarded, "REWARDED", "rewarded"},
    {AdFormat::Banner, "BANNER", "banner"},            {AdFormat::MRec, "MREC", "mrec"},
    {AdFormat::AppOpen, "APPOPEN", "appopen"},
};

// Indexed by the position's numeric value, in the same order as the column and row tables in
// AdStrips, with "centered" ahead of "center-left".
constexpr const char* kPositions[] = {"top-left",    "top-center",  "top-right",     "centered",    "center-left",
                                      "center-right", "bottom-left", "bottom-center", "bottom-right"};

const char* SettingName(AdFormat format) { return kFormats[static_cast<int>(format)].setting; }

// `extra` has to be a JSON object; op, format and adUnit overwrite the same keys in it.
void TraceAd(const std::string& op, AdFormat format, const std::string& adUnitId, engine::Json extra = engine::Json::object()) {
  extra["op"] = op;
  extra["format"] = AdFormatName(format);
  extra["adUnit"] = adUnitId;
  engine::Trace::Emit("ad", std::move(extra));
}

}  // namespace

const char* AdFormatName(AdFormat format) { return kFormats[static_cast<int>(format)].info; }

// The match is exact, case included, and `format` stays untouched when no name fits.
bool ParseAdFormat(const std::string& name, AdFormat& format) {
  for (const FormatNames& names : kFormats) {
    if (name == names.setting) {
      format = names.format;
      return true;
    }
  }
  return false;
}

const char* AdPositionName(AdPosition position) { return kPositions[static_cast<int>(position)]; }

AdNetworkSettings LoadAdNetworkSettings() {
  engine::ContentReport report;
  AdNetworkSettings settings = ReadAdNetworkSettings(report);
  report.LogAll();
  return settings;
}

// Reads the file entry by entry: a missing key keeps its default silently, a wrong value keeps it
// and is reported with its place, so one mistake does not cost the other settings.
AdNetworkSettings ReadAdNetworkSettings(engine::ContentReport& report) {
  AdNetworkSettings settings;
  const auto path = engine::ContentDirectory() / "config" / "ads.json";
  const std::string file = path.string();
  engine::Json json;
  // The count tells whether ReadJsonFile has already explained a failure; the general message is
  // added only when it has not.
  const std::size_t problemsBefore = report.Problems().size();
  if (!engine::ReadJsonFile(path, json, report) || !json.is_object()) {
    if (report.Problems().size() == problemsBefore) report.Add(file, "", "expected an object");
    return settings;
  }
  auto text = [&](const engine::Json& from, const std::string& pointer, const char* key, std::string& out) {
    if (!from.contains(key)) return;
    if (from[key].is_string()) out = from[key].get<std::string>();
    else report.Add(file, pointer + "/" + key, "expected a string");
  };
  // Both ends of the range are allowed: with a max of 1, the values 0 and 1 pass, while 1.5 is
  // reported and leaves `out` as it was.
  auto number = [&](const engine::Json& from, const std::string& pointer, const char* key, double& out, double max) {
    if (!from.contains(key)) return;
    if (from[key].is_number() && from[key].get<double>() >= 0.0 && from[key].get<double>() <= max) {
      out = from[key].get<double>();
    } else {
      report.Add(file, pointer + "/" + key, "expected a number from 0 to " + std::to_string(max));
    }
  };
  text(json, "", "sdkKey", settings.sdkKey);
  text(json, "", "platformName", settings.platformName);
  text(json, "", "networkName", settings.networkName);
  number(json, "", "initDelay", settings.initDelay, 3600.0);
  number(json, "", "closeEarlyFraction", settings.closeEarlyFraction, 1.0);
  if (json.contains("viewer")) {
    const engine::Json& viewer = json["viewer"];
    if (viewer == "complete") settings.viewer = AdViewer::Complete;
    else if (viewer == "close-early") settings.viewer = AdViewer::CloseEarly;
    else report.Add(file, "/viewer", "expected \"complete\" or \"close-early\"");
  }
  if (json.contains("testDevices")) {
    const engine::Json& devices = json["testDevices"];
    // A single entry that is not a string rejects the whole list.
    if (devices.is_array() && std::all_of(devices.begin(), devices.end(), [](auto& d) { return d.is_string(); })) {
      settings.testDevices = devices.get<std::vector<std::string>>();
    } else {
      report.Add(file, "/testDevices", "expected a list of strings");
    }
  }
  if (json.contains("adUnits")) {
    const engine::Json& units = json["adUnits"];
    if (!units.is_object()) report.Add(file, "/adUnits", "expected an object of ad unit id to format");
    else {
      // A bad entry is reported by its place, counted from 0, and not by its ad unit id.
      int index = 0;
      for (const auto& [id, formatName] : units.items()) {
        AdFormat format;
        if (formatName.is_string() && ParseAdFormat(formatName.get<std::string>(), format)) settings.adUnits[id] = format;
        else report.Add(file, "/adUnits (entry " + std::to_string(index) + ")", "unknown ad format");
        ++index;
      }
    }
  }
  if (json.contains("formats")) {
    const engine::Json& formats = json["formats"];
    if (!formats.is_object()) report.Add(file, "/formats", "expected an object");
    // Looks up the known names and does not walk the file's keys, so any other key under "formats"
    // is ignored.
    for (const FormatNames& names : kFormats) {
      if (!formats.is_object() || !formats.contains(names.setting)) continue;
      const engine::Json& entry = formats[names.setting];
      const std::string pointer = std::string("/formats/") + names.setting;
      if (!entry.is_object()) {
        report.Add(file, pointer, "expected an object");
        continue;
      }
      AdFormatSettings& out = settings.Of(names.format);
      number(entry, pointer, "loadLatency", out.loadLatency, 3600.0);
      number(entry, pointer, "revenue", out.revenue, 1000.0);
      number(entry, pointer, "showSeconds", out.showSeconds, 3600.0);
      if (entry.contains("fill")) {
        if (entry["fill"].is_boolean()) out.fill = entry["fill"].get<bool>();
        else report.Add(file, pointer + "/fill", "expected true or false");
      }
    }
  }
  return settings;
}

namespace {
// The check wants only the report; the settings read along the way are thrown away.
const engine::SettingsCheck kAdsCheck{"ads.json", [](engine::ContentReport& report) { ReadAdNetworkSettings(report); }};
}  // namespace

// A load in flight. Whether it fills is decided once `readyAt` has passed, not when it is
// requested.
struct AdNetwork::Pending {
  AdFormat format;
  std::string adUnitId;
  double readyAt;
};

// A handler and the object it belongs to. `dropped` only marks it: removal waits until delivery is
// over.
struct AdNetwork::Subscription {
  // These values index kNoticeNames in OnEndOfFrame, so both lists have to keep the same order.
  enum class Kind { Initialized, InterstitialHidden, RewardedHidden, Reward, Revenue };
  Kind kind;
  AdFormat format;  // revenue notices only
  Owner owner;
  // The alternative held has to suit `kind`: delivery picks the arguments by the handler's type,
  // not by the kind.
  std::variant<InitializedNotice, AdNotice, RewardNotice> handler;
  bool dropped = false;
};

// An event waiting for delivery. `reward` is filled for Reward only, and Initialized carries no
// unit or info.
struct AdNetwork::Notice {
  Subscription::Kind kind;
  AdFormat format;
  std::string adUnitId;
  AdInfo info;
  AdReward reward;
};

AdNetwork::AdNetwork(engine::World& world) : world_(world), settings_(LoadAdNetworkSettings()) {
  // The hook keeps a bare `this`, so the network has to live until the world makes its last
  // end-of-frame call.
  world.AddEndOfFrameHook([this] { OnEndOfFrame(); });
}

// Stands below the definitions of Pending, Subscription and Notice, because deleting them through
// unique_ptr needs the complete types.
AdNetwork::~AdNetwork() = default;

AdNetwork& AdNetwork::Current() { return engine::World::Current().Service<AdNetwork>(); }

// Start-up, loads and shows all set and test their deadlines on this one clock, in seconds.
double AdNetwork::Now() const { return world_.Time().realSinceStart; }

void AdNetwork::SetHasUserConsent(bool consent) { engine::Trace::Emit("ad", {{"op", "consent"}, {"granted", consent}}); }

// The trace tells only whether a key was given, not the key. The comparison happens in
// InitializeSdk, so a key set afterwards does not affect a start under way.
void AdNetwork::SetSdkKey(const std::string& sdkKey) {
  sdkKey_ = sdkKey;
  engine::Trace::Emit("ad", {{"op", "sdk-key"}, {"set", !sdkKey.empty()}});
}

void AdNetwork::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& identifiers) {
  engine::Trace::Emit("ad", {{"op", "test-devices"}, {"count", identifiers.size()}});
}

// Only sets a deadline; OnEndOfFrame turns `starting_` into `initialized_`, so even a delay of 0
// takes effect no sooner than the end of the frame. A wrong key leaves both flags off, and a later
// call with the right key can still start.
void AdNetwork::InitializeSdk() {
  if (starting_ || initialized_) {
    engine::Trace::Emit("ad", {{"op", "initialize"}, {"result", "already started"}});
    return;
  }
  if (sdkKey_ != settings_.sdkKey) {
    engine::Log::Error("ad network: the SDK key given does not match the one in config/ads.json; the SDK stays off");
    engine::Trace::Emit("ad", {{"op", "initialize"}, {"result", "wrong key"}});
    return;
  }
  starting_ = true;
  startsAt_ = Now() + settings_.initDelay;
  engine::Trace::Emit("ad", {{"op", "initialize"}, {"result", "starting"}, {"delay", settings_.initDelay}});
}

// An id listed under another format counts as unknown too, so a banner's id cannot be loaded as an
// interstitial.
bool AdNetwork::KnownUnit(AdFormat format, const std::string& adUnitId, const char* op) const {
  const auto it = settings_.adUnits.find(adUnitId);
  if (it != settings_.adUnits.end() && it->second == format) return true;
  engine::Log::Error(std::string("ad network: ") + op + " for an ad unit that config/ads.json does not list as " +
                     SettingName(format));
  TraceAd(op, format, adUnitId, {{"result", "unknown ad unit"}});
  return false;
}

// A unit has at most one load in flight or one ad ready, and further calls are traced and ignored.
// A load that ends without fill leaves the unit in neither collection, so it can be requested
// again.
void AdNetwork::Load(AdFormat format, const std::string& adUnitId) {
  if (!initialized_) {
    TraceAd("load", format, adUnitId, {{"result", "sdk not started"}});
    return;
  }
  if (!KnownUnit(format, adUnitId, "load")) return;
  const bool loading = std::any_of(pending_.begin(), pending_.end(), [&](auto& p) { return p->adUnitId == adUnitId; });
  if (loading || ready_.count(adUnitId) != 0) {
    TraceAd("load", format, adUnitId, {{"result", loading ? "already loading" : "already loaded"}});
    return;
  }
  // Requested at 10 with a latency of 2, the load settles at the first end of frame at or after
  // 12.
  pending_.push_back(std::make_unique<Pending>(Pending{format, adUnitId, Now() + settings_.Of(format).loadLatency}));
  TraceAd("load", format, adUnitId, {{"result", "requested"}});
}

bool AdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
  const auto it = ready_.find(adUnitId);
  return initialized_ && it != ready_.end() && it->second.AdFormat == AdFormatName(format);
}

// Everything comes from the unit and the settings, so a loaded ad, its impression and its closing
// all carry the same details while the settings stay the same.
AdInfo AdNetwork::InfoFor(AdFormat format, const std::string& adUnitId) const {
  AdInfo info;
  info.AdUnitIdentifier = adUnitId;
  info.AdFormat = AdFormatName(format);
  info.NetworkName = settings_.networkName;
  info.NetworkPlacement = std::string(SettingName(format)) + "-placement";
  info.CreativeIdentifier = std::string(SettingName(format)) + "-creative";
  info.Revenue = settings_.Of(format).revenue;
  info.RevenuePrecision = "exact";
  return info;
}

// Revenue is earned when an ad comes on screen, not when it ends.
void AdNetwork::Impression(AdFormat format, const std::string& adUnitId) {
  Queue({Subscription::Kind::Revenue, format, adUnitId, InfoFor(format, adUnitId), {}});
}

void AdNetwork::Show(AdFormat format, const std::string& adUnitId) {
  if (!IsReady(format, adUnitId)) {
    TraceAd("show", format, adUnitId, {{"result", "not ready"}});
    return;
  }
  if (showing_) {
    TraceAd("show", format, adUnitId, {{"result", "another ad is on screen"}});
    return;
  }
  // Showing uses up the loaded ad: the unit needs another Load before it can show again.
  ready_.erase(adUnitId);
  const AdFormatSettings& timing = settings_.Of(format);
  const bool early = settings_.viewer == AdViewer::CloseEarly;
  // With a fraction of 0.3, an ad of 30 seconds closes after 9.
  const double seconds = early ? timing.showSeconds * settings_.closeEarlyFraction : timing.showSeconds;
  showing_ = std::make_unique<Showing>(Showing{format, adUnitId, Now(), Now() + seconds});
  showingWatchedToEnd_ = !early;
  // EndShow releases this hold, so every way of ending a show has to go through it.
  world_.HoldGame(true);
  TraceAd("show", format, adUnitId, {{"result", "on screen"}, {"seconds", seconds}});
  Impression(format, adUnitId);
}

void AdNetwork::EndShow(bool watchedToEnd) {
  // A copy, because the reset destroys the object while its format and unit are still needed
  // below. `showing_` must be set on entry.
  const Showing ended = *showing_;
  showing_.reset();
  world_.HoldGame(false);
  TraceAd("closed", ended.format, ended.adUnitId, {{"watchedToEnd", watchedToEnd}});
  AdInfo info = InfoFor(ended.format, ended.adUnitId);
  // Notices go out in the order they are queued, so the reward reaches its handlers before the ad
  // is reported hidden. An app-open ad raises neither notice.
  if (ended.format == AdFormat::Rewarded && watchedToEnd) {
    Queue({Subscription::Kind::Reward, ended.format, ended.adUnitId, info, AdReward{"reward", 1}});
  }
  if (ended.format == AdFormat::Interstitial) {
    Queue({Subscription::Kind::InterstitialHidden, ended.format, ended.adUnitId, info, {}});
  } else if (ended.format == AdFormat::Rewarded) {
    Queue({Subscription::Kind::RewardedHidden, ended.format, ended.adUnitId, info, {}});
  }
}

void AdNetwork::CloseAd() {
  if (!showing_) return;
  engine::Trace::Emit("input", {{"op", "ad-close"}});
  // Closing before `endsAt`, or in close-early mode at any time, does not count as watched, so a
  // rewarded ad then pays no reward.
  EndShow(showingWatchedToEnd_ && Now() >= showing_->endsAt);
}

void AdNetwork::CreateView(AdFormat format, const std::string& adUnitId, AdPosition position) {
  if (!initialized_) {
    TraceAd("create", format, adUnitId, {{"result", "sdk not started"}});
    return;
  }
  if (!KnownUnit(format, adUnitId, "create")) return;
  // A second call for the same unit finds the existing entry: it moves the view and keeps its
  // `shown` state.
  View& view = views_[adUnitId];
  view.created = true;
  view.position = position;
  TraceAd("create", format, adUnitId, {{"position", AdPositionName(position)}});
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  TraceAd("extra-parameter", AdFormat::Banner, adUnitId, {{"key", key}, {"value", value}});
}

void AdNetwork::SetViewShown(AdFormat format, const std::string& adUnitId, bool shown) {
  const char* op = shown ? "show" : "hide";
  const auto it = views_.find(adUnitId);
  if (it == views_.end() || !it->second.created) {
    TraceAd(op, format, adUnitId, {{"result", "not created"}});
    return;
  }
  const bool wasShown = it->second.shown;
  // The flag is kept even without fill; AdStrips tests the fill itself, so such a view takes up no
  // room on screen.
  it->second.shown = shown;
  const bool filled = settings_.Of(format).fill;
  TraceAd(op, format, adUnitId, {{"result", shown && !filled ? "no fill" : "ok"}});
  // Only the change from hidden to shown counts as an impression; showing a view that is already
  // shown earns nothing.
  if (shown && !wasShown && filled) Impression(format, adUnitId);
}

// Returns a copy, and a default View for a unit that was never created, so callers need no check
// of their own.
AdNetwork::View AdNetwork::ViewOf(const std::string& adUnitId) const {
  const auto it = views_.find(adUnitId);
  return it == views_.end() ? View{} : it->second;
}

// Nothing is replayed: a handler added after the start-up notice went out is not called for it.
void AdNetwork::OnSdkInitialized(Owner owner, InitializedNotice handler) {
  subscriptions_.push_back(std::make_unique<Subscription>(
      Subscription{Subscription::Kind::Initialized, AdFormat::Interstitial, owner, std::move(handler)}));
}
void AdNetwork::OnInterstitialHidden(Owner owner, AdNotice handler) {
  subscriptions_.push_back(std::make_unique<Subscription>(
      Subscription{Subscription::Kind::InterstitialHidden, AdFormat::Interstitial, owner, std::move(handler)}));
}
void AdNetwork::OnRewardedAdHidden(Owner owner, AdNotice handler) {
  subscriptions_.push_back(std::make_unique<Subscription>(
      Subscription{Subscription::Kind::RewardedHidden, AdFormat::Rewarded, owner, std::move(handler)}));
}
void AdNetwork::OnRewardedAdReceivedReward(Owner owner, RewardNotice handler) {
  subscriptions_.push_back(std::make_unique<Subscription>(
      Subscription{Subscription::Kind::Reward, AdFormat::Rewarded, owner, std::move(handler)}));
}
void AdNetwork::OnAdRevenuePaid(AdFormat format, Owner owner, AdNotice handler) {
  subscriptions_.push_back(
      std::make_unique<Subscription>(Subscription{Subscription::Kind::Revenue, format, owner, std::move(handler)}));
}

// Holds the notice for OnEndOfFrame, so its handlers do not run inside the call that raised it.
void AdNetwork::Queue(Notice notice) { notices_.push_back(std::make_unique<Notice>(std::move(notice))); }

// Start-up, loads and the end of a show come before delivery, so a start or a close that falls due
// now is announced in this same frame.
void AdNetwork::OnEndOfFrame() {
  const double now = Now();
  if (starting_ && now >= startsAt_) {
    starting_ = false;
    initialized_ = true;
    engine::Trace::Emit("ad", {{"op", "initialized"}});
    Queue({Subscription::Kind::Initialized, AdFormat::Interstitial, {}, {}, {}});
  }
  for (auto it = pending_.begin(); it != pending_.end();) {
    Pending& load = **it;
    if (now < load.readyAt) {
      ++it;
      continue;
    }
    const bool filled = settings_.Of(load.format).fill;
    if (filled) ready_[load.adUnitId] = InfoFor(load.format, load.adUnitId);
    TraceAd("loaded", load.format, load.adUnitId, {{"result", filled ? "ready" : "no fill"}});
    // `load` refers to the object freed here, so this comes after its last use; the returned
    // iterator takes the place of an increment.
    it = pending_.erase(it);
  }
  if (showing_ && now >= showing_->endsAt) EndShow(showingWatchedToEnd_);

  // Notices raised by handlers wait for the next frame.
  std::vector<std::unique_ptr<Notice>> notices;
  // The swap leaves `notices_` empty, so a handler that queues a notice does not grow the vector
  // being walked.
  notices.swap(notices_);
  static const char* const kNoticeNames[] = {"initialized", "interstitial-hidden", "rewarded-hidden", "reward",
                                             "revenue-paid"};
  for (const auto& notice : notices) {
    int delivered = 0;
    int dropped = 0;
    // handlers may subscribe more: walk by index over what existed when the notice went out
    const std::size_t count = subscriptions_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // The reference stays valid when a handler subscribes and the vector reallocates, because
      // the vector holds pointers and the Subscription itself does not move.
      Subscription& subscription = *subscriptions_[i];
      if (subscription.dropped || subscription.kind != notice->kind) continue;
      if (notice->kind == Subscription::Kind::Revenue && subscription.format != notice->format) continue;
      // A null id means no owner was given, and such a handler stays subscribed. With an id whose
      // object is gone, the handler is skipped and marked for removal.
      if (!subscription.owner.Id().IsNull() && !subscription.owner.Get()) {
        subscription.dropped = true;
        ++dropped;
        continue;
      }
      ++delivered;
      std::visit(
          [&](auto& handler) {
            using H = std::decay_t<decltype(handler)>;
            if constexpr (std::is_same_v<H, InitializedNotice>) handler(SdkConfiguration{true, "US"});
            else if constexpr (std::is_same_v<H, AdNotice>) handler(notice->adUnitId, notice->info);
            else handler(notice->adUnitId, notice->reward, notice->info);
          },
          subscription.handler);
    }
    engine::Json fields = {{"op", "notice"}, {"notice", kNoticeNames[static_cast<int>(notice->kind)]},
                           {"delivered", delivered}, {"dropped", dropped}};
    // Start-up belongs to no ad unit, so its filler format and id stay out of the trace.
    if (notice->kind != Subscription::Kind::Initialized) {
      fields["format"] = AdFormatName(notice->format);
      fields["adUnit"] = notice->adUnitId;
    }
    if (notice->kind == Subscription::Kind::Revenue) fields["revenue"] = notice->info.Revenue;
    engine::Trace::Emit("ad", std::move(fields));
  }
  // Erasing only after the last notice keeps the indices used in the loop valid.
  std::erase_if(subscriptions_, [](const auto& subscription) { return subscription->dropped; });
}

}  // namespace packages
