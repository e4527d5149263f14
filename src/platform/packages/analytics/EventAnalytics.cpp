/*
 * Answers dependency checks from a queue worked off by an end-of-frame hook, and turns analytics
 * calls into event records. The status is read from the settings file once, at construction, then
 * kept in a public member that is read again at each delivery, so a change made while a check
 * waits still counts. Events are recorded whether or not collection is on; the switch only changes
 * how they are marked.
 */
#include "platform/packages/analytics/EventAnalytics.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/content/Content.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/analytics/EventRecord.h"

namespace packages {

namespace {

constexpr const char* kService = "event-analytics";

// Indexed by the enum's value, and ParseDependencyStatus casts an index back to the enum, so the
// order here must match DependencyStatus.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",  "UnavailableInvalid",        "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdating", "UnavailableUpdaterequired", "UnavailableOther",
};

// Each char is taken as unsigned because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// content/config/analytics.json: {"dependencies": "ok" | "fail" | a status name}
DependencyStatus ReadConfiguredStatus(engine::ContentReport& report) {
  const auto path = engine::ContentDirectory() / "config" / "analytics.json";
  engine::Json json;
  DependencyStatus status = DependencyStatus::Available;
  if (engine::ReadJsonFile(path, json, report)) {
    // The tests run left to right, so the string is fetched only once it is known to exist. A
    // failed parse leaves status alone, so a bad or unreadable file yields Available.
    if (!json.is_object() || !json.contains("dependencies") || !json["dependencies"].is_string() ||
        !ParseDependencyStatus(json["dependencies"].get<std::string>(), status)) {
      report.Add(path.string(), "/dependencies", "expected \"ok\", \"fail\" or a dependency status name");
    }
  }
  return status;
}

DependencyStatus ConfiguredStatus() {
  engine::ContentReport report;
  const DependencyStatus status = ReadConfiguredStatus(report);
  report.LogAll();
  return status;
}

const engine::SettingsCheck kAnalyticsCheck{"analytics.json",
                                            [](engine::ContentReport& report) { ReadConfiguredStatus(report); }};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) { return kStatusNames[static_cast<int>(status)]; }

bool ParseDependencyStatus(const std::string& text, DependencyStatus& status) {
  const std::string lower = Lower(text);
  if (lower == "ok") {
    status = DependencyStatus::Available;
    return true;
  }
  if (lower == "fail") {
    status = DependencyStatus::UnavailableOther;
    return true;
  }
  // Both sides are lowered: "unavailablemissing" stops at index 3 and becomes UnavailableMissing.
  // Without a match, status keeps the caller's value.
  for (int i = 0; i < static_cast<int>(std::size(kStatusNames)); ++i) {
    if (lower == Lower(kStatusNames[i])) {
      status = static_cast<DependencyStatus>(i);
      return true;
    }
  }
  return false;
}

struct EventAnalyticsService::Check {
  Owner owner;
  Continuation continuation;
  std::uint64_t dueFrame;
};

EventAnalyticsService::EventAnalyticsService(engine::World& world) : configuredStatus(ConfiguredStatus()), world_(world) {
  world.AddEndOfFrameHook([this] { OnEndOfFrame(); });
}

// Defined here because destroying the vector of Check needs the complete type, which the header
// only declares.
EventAnalyticsService::~EventAnalyticsService() = default;

EventAnalyticsService& EventAnalyticsService::Current() {
  return engine::World::Current().Service<EventAnalyticsService>();
}

// A check asked for in frame 10 is due at 11, so the hook run that ends frame 10 passes over it.
void EventAnalyticsService::CheckAndFixDependenciesAsync(Owner owner, Continuation continuation) {
  RecordEvent(kService, "check_dependencies", {});
  // the check finishes "elsewhere": the result comes back at the end of the next frame
  checks_.push_back({owner, std::move(continuation), world_.Time().frameNumber + 1});
}

void EventAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  RecordEvent(kService, "set_collection_enabled", {{"enabled", enabled}});
}

void EventAnalyticsService::LogEvent(const std::string& name) { LogEvent(name, {}); }

void EventAnalyticsService::LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
  EventParams params;
  for (const EventParameter& parameter : parameters) {
    std::visit([&](const auto& value) { params.emplace_back(parameter.name, value); }, parameter.value);
  }
  // Added last, so the caller's parameters keep their places. Collection starts off, so events
  // logged before it is first enabled carry this too.
  if (!collecting_) params.emplace_back("collected", false);
  RecordEvent(kService, name, params);
}

void EventAnalyticsService::OnEndOfFrame() {
  const std::uint64_t frame = world_.Time().frameNumber;
  // Due checks leave the queue before any continuation runs: a continuation may ask for another
  // check, and growing checks_ during the walk would invalidate the iterator.
  std::vector<Check> due;
  for (auto it = checks_.begin(); it != checks_.end();) {
    if (it->dueFrame <= frame) {
      due.push_back(std::move(*it));
      it = checks_.erase(it);
    } else {
      ++it;
    }
  }
  for (Check& check : due) {
    // A null id means no owner was given, and the result is still delivered; only an id that no
    // longer resolves counts as gone.
    const bool gone = !check.owner.Id().IsNull() && !check.owner.Get();
    RecordEvent(kService, "dependencies_checked",
                {{"status", DependencyStatusName(configuredStatus)}, {"delivered", !gone}});
    if (!gone) check.continuation(configuredStatus);
  }
}

}  // namespace packages
