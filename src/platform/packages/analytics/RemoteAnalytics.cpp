/*
 * Keeps a table of remote configuration strings, tells subscribers when it may have changed, and
 * turns the other calls into event records. Initialize fills the table from two files, and later
 * calls set or remove single entries. A change only raises a flag; the end-of-frame hook turns it
 * into a notice once the service is initialized, so several changes in one frame reach the
 * handlers together.
 */
#include "platform/packages/analytics/RemoteAnalytics.h"

#include "platform/engine/content/Content.h"
#include "platform/engine/content/ContentReport.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/analytics/EventRecord.h"

namespace packages {

namespace {
constexpr const char* kService = "analytics-remote-config";
}

const char* ProgressionStatusName(ProgressionStatus status) {
  static constexpr const char* kNames[] = {"Start", "Complete", "Fail"};
  return kNames[static_cast<int>(status)];
}

// Picked by enum value, so the order must match AdEventType. The text can differ from the
// enumerator: Reward is recorded as "RewardedVideo".
const char* AdEventTypeName(AdEventType type) {
  static constexpr const char* kNames[] = {"Interstitial", "RewardedVideo", "Banner", "Rectangle", "AppOpen"};
  return kNames[static_cast<int>(type)];
}

struct RemoteAnalyticsService::Subscriber {
  Owner owner;
  std::function<void()> handler;
};

RemoteAnalyticsService::RemoteAnalyticsService(engine::World& world) {
  world.AddEndOfFrameHook([this] { OnEndOfFrame(); });
}

// Defined here, where Subscriber is complete, because destroying the vector needs the full type.
RemoteAnalyticsService::~RemoteAnalyticsService() = default;

RemoteAnalyticsService& RemoteAnalyticsService::Current() {
  return engine::World::Current().Service<RemoteAnalyticsService>();
}

// Takes params by value so the marker can be appended after the caller's own entries.
void RemoteAnalyticsService::Record(const std::string& name, EventParams params) {
  if (!initialized_) params.emplace_back("initialized", false);
  RecordEvent(kService, name, params);
}

// Writes through RecordEvent rather than Record, so the first call is not itself marked as
// uninitialized. Repeated calls are recorded but neither reload the files nor raise another
// notice.
void RemoteAnalyticsService::Initialize() {
  RecordEvent(kService, "initialize", {});
  if (initialized_) return;
  initialized_ = true;
  LoadRemoteValues();
  updatePending_ = true;
}

void RemoteAnalyticsService::LoadRemoteValues() {
  // what the simulated server hands out, then what a data folder sets for itself on top
  LoadRemoteValues(engine::ContentDirectory() / "config" / kRemoteConfigFile);
  LoadRemoteValues(engine::DataDirectory() / kRemoteConfigFile);
}

void RemoteAnalyticsService::LoadRemoteValues(const std::filesystem::path& path) {
  // The error_code overload does not throw on a file system error; a missing file is normal and is
  // skipped without a report.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  engine::ContentReport report;
  engine::Json json;
  if (engine::ReadJsonFile(path, json, report) && !json.is_object()) {
    report.Add(path.string(), "", "expected an object of remote values");
  }
  // Tested once, before the loop: an unreadable file or a non-object adds no values, while a
  // single bad entry is reported and the others still load.
  if (report.Ok()) {
    for (const auto& [key, value] : json.items()) {
      // Strings are taken as they are because dump would put quotes round them; the number 3
      // becomes "3" and true becomes "true".
      if (value.is_string()) remote_[key] = value.get<std::string>();
      else if (value.is_number() || value.is_boolean()) remote_[key] = value.dump();
      else report.Add(path.string(), "/" + key, "expected a string, number or bool");
    }
  }
  report.LogAll();
}

void RemoteAnalyticsService::CustomEvent(const std::string& name) { Record(name, {{"type", "custom"}}); }

void RemoteAnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& environment,
                                              const std::string& stage) {
  // named as the service shows progression: "Start:Q_:SpeedQ"
  const std::string statusName = ProgressionStatusName(status);
  Record(statusName + ":" + environment + ":" + stage,
         {{"type", "progression"}, {"status", statusName}, {"environment", environment}, {"stage", stage}});
}

void RemoteAnalyticsService::AdEvent(AdEventType type, const std::string& network, const std::string& adUnitId,
                                     double revenue) {
  Record("ad_event", {{"type", "ad"}, {"adType", AdEventTypeName(type)}, {"network", network}, {"adUnit", adUnitId}, {"revenue", revenue}});
}

// The notice raised here goes to every live subscriber, not just the new one, so a handler can run
// again with no value changed.
void RemoteAnalyticsService::OnRemoteConfigsUpdated(Owner owner, std::function<void()> handler) {
  subscribers_.push_back({owner, std::move(handler)});
  // values fetched before the subscription still reach it
  if (initialized_) updatePending_ = true;
}

std::string RemoteAnalyticsService::GetRemoteConfigsValueAsString(const std::string& key,
                                                                  const std::string& defaultValue) const {
  const auto it = remote_.find(key);
  return it == remote_.end() ? defaultValue : it->second;
}

// Before Initialize the notice waits, and a file entry with the same key then replaces this value.
void RemoteAnalyticsService::SetRemoteValue(const std::string& key, const std::string& value) {
  remote_[key] = value;
  updatePending_ = true;
}

// Erasing an absent key does nothing, yet the notice is still raised. A value from a file does not
// come back, as the files are read only in Initialize.
void RemoteAnalyticsService::RemoveRemoteValue(const std::string& key) {
  remote_.erase(key);
  updatePending_ = true;
}

void RemoteAnalyticsService::StartPushNotifications() { Record("start_push_notifications", {}); }

void RemoteAnalyticsService::OnEndOfFrame() {
  if (!updatePending_ || !initialized_) return;
  // Cleared before the handlers run, so a handler that sets a value raises a fresh notice for a
  // later end of frame instead of losing it.
  updatePending_ = false;
  EventParams values;
  for (const auto& [key, value] : remote_) values.emplace_back(key, value);
  RecordEvent(kService, "remote_configs_updated", values);
  // Pruned before the count below is taken. An empty owner has a null id, so its subscription
  // stays.
  std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner.Id().IsNull() && !s.owner.Get(); });
  // a handler may subscribe another: run those that were there when the notice went out
  const std::size_t count = subscribers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because a handler that subscribes can make the vector reallocate, which would destroy
    // the stored function while it runs.
    const std::function<void()> handler = subscribers_[i].handler;
    handler();
  }
}

}  // namespace packages
