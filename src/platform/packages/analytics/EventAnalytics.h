#pragma once
// The event analytics service, simulated: a dependency check that completes a little
// later with a status, a collection switch, and named events with or without ordered
// parameters. Every call is recorded durably (engine::EventStore) and traced as kind
// "event". The check's outcome comes from content/config/analytics.json
// ("dependencies": "ok" or a failure status name) and from the script command
// `analytics-dependencies`.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/World.h"

namespace engine {
class Component;
}

namespace packages {

/// The result of the dependency check; 0 means available.
enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);
/// "ok" or "available" → Available; otherwise the status's name, case ignored ("fail" is
/// UnavailableOther). False for anything else.
bool ParseDependencyStatus(const std::string& text, DependencyStatus& status);

struct EventParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class EventAnalyticsService : public engine::WorldService {
 public:
  using Owner = engine::Ref<engine::Component>;
  using Continuation = std::function<void(DependencyStatus)>;

  explicit EventAnalyticsService(engine::World& world);
  ~EventAnalyticsService() override;
  static EventAnalyticsService& Current();

  /// Runs `continuation` on the main thread a frame later with the configured status,
  /// unless `owner` is gone by then (the result is then dropped).
  void CheckAndFixDependenciesAsync(Owner owner, Continuation continuation);
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool CollectionEnabled() const { return collecting_; }
  /// Events logged while collection is off are recorded as not collected.
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters);

  /// The status checks report (from the settings; the script command changes it).
  DependencyStatus configuredStatus;

 private:
  struct Check;
  void OnEndOfFrame();

  engine::World& world_;
  std::vector<Check> checks_;
  bool collecting_ = false;
};

}  // namespace packages
