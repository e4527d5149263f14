#pragma once
// The analytics-and-remote-configuration service, simulated: custom, progression and ad
// events, remote configuration values with their "updated" notice, push notifications.
// Every call is recorded durably (engine::EventStore) and traced as kind "event".
//
// Remote values come from `remote_config.json` in the data directory (an object of
// string, number or bool values), read when the service is initialized; the "updated"
// notice follows at the end of the frame, again after every SetRemoteValue (the script
// command `remote-config KEY VALUE`), and for a subscription made after the start.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/World.h"
#include "platform/packages/analytics/EventRecord.h"

namespace engine {
class Component;
}

namespace packages {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ProgressionStatusName(ProgressionStatus status);

enum class AdEventType { Interstitial, Reward, Banner, Rectangle, AppOpen };
const char* AdEventTypeName(AdEventType type);

class RemoteAnalyticsService : public engine::WorldService {
 public:
  using Owner = engine::Ref<engine::Component>;

  inline static const char* kRemoteConfigFile = "remote_config.json";

  explicit RemoteAnalyticsService(engine::World& world);
  ~RemoteAnalyticsService() override;
  static RemoteAnalyticsService& Current();

  /// Reads the remote values; raises the "updated" notice at the end of the frame.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  /// Events sent before Initialize are recorded with "initialized": false and dropped.
  void CustomEvent(const std::string& name);
  void ProgressionEvent(ProgressionStatus status, const std::string& environment, const std::string& stage);
  void AdEvent(AdEventType type, const std::string& network, const std::string& adUnitId, double revenue);

  /// `handler` runs on every "updated" notice for as long as `owner` lives (an empty
  /// owner: for the rest of the run). Subscribing to a started service raises the notice
  /// at the end of the frame, so values fetched earlier are not missed.
  void OnRemoteConfigsUpdated(Owner owner, std::function<void()> handler);
  /// The remote value as text, or `defaultValue` when the key is absent.
  std::string GetRemoteConfigsValueAsString(const std::string& key, const std::string& defaultValue) const;
  /// A new remote value; raises the "updated" notice at the end of the frame.
  void SetRemoteValue(const std::string& key, const std::string& value);
  /// Drops a remote value (readers get their default); raises the "updated" notice too.
  void RemoveRemoteValue(const std::string& key);

  void StartPushNotifications();

 private:
  struct Subscriber;
  void Record(const std::string& name, EventParams params);
  void LoadRemoteValues();
  void LoadRemoteValues(const std::filesystem::path& path);
  void OnEndOfFrame();

  bool initialized_ = false;
  bool updatePending_ = false;
  std::map<std::string, std::string> remote_;
  std::vector<Subscriber> subscribers_;
};

}  // namespace packages
