// Script commands for the simulated analytics services: the outcome of the event
// analytics service's dependency check, and new or removed remote configuration values.
#include "app/ScriptRunner.h"
#include "platform/packages/analytics/EventAnalytics.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

namespace app {

namespace {

// Only whether the word parses is used; the status itself is dropped, and Dependencies parses the
// word once more when the line runs.
std::string CheckDependencies(const ScriptLine& line) {
  packages::DependencyStatus status;
  return packages::ParseDependencyStatus(line.args[0], status) ? "" : "expected ok, fail or a dependency status name";
}

// Sets the status the service is configured with and starts nothing itself. Available is just a
// starting value: CheckDependencies has refused words that do not parse, so the parse overwrites
// it.
bool Dependencies(const ScriptLine& line, ScriptContext& context) {
  packages::DependencyStatus status = packages::DependencyStatus::Available;
  packages::ParseDependencyStatus(line.args[0], status);
  context.World().Service<packages::EventAnalyticsService>().configuredStatus = status;
  return true;
}

// Key and value are handed over as the script's text. The command has no check of its own, so a
// value of the wrong form for its reader is not refused when the script is read.
bool RemoteConfig(const ScriptLine& line, ScriptContext& context) {
  context.World().Service<packages::RemoteAnalyticsService>().SetRemoteValue(line.args[0], line.args[1]);
  return true;
}

bool RemoteConfigRemove(const ScriptLine& line, ScriptContext& context) {
  context.World().Service<packages::RemoteAnalyticsService>().RemoveRemoteValue(line.args[0]);
  return true;
}

// The two remote-config commands pass an empty check because their words are free text; only the
// dependency status has a fixed set of words to test.
void AddAnalyticsCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  table.Add("analytics-dependencies", {{K::Text}, {}, "ok|fail|STATUS", Dependencies, CheckDependencies});
  table.Add("remote-config", {{K::Text, K::Text}, {}, "KEY VALUE", RemoteConfig, {}});
  table.Add("remote-config-remove", {{K::Text}, {}, "KEY", RemoteConfigRemove, {}});
}

const CommandRegistrar registrar{AddAnalyticsCommands};

}  // namespace

}  // namespace app
