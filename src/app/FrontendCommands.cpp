// Script expectations for what the start-up and scene changes leave behind: records of the
// trace (sounds played, ads asked for), the time scale and the global audio pause.
#include <algorithm>
#include <cmath>
#include <string>

#include "app/ScriptRunner.h"
#include "app/TraceWriter.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Time.h"

namespace app {

namespace {

// "FIELD=VALUE": a text field equals VALUE, any other field's JSON form does (granted=true).
bool Matches(const engine::Json& record, const std::string& condition) {
  const std::size_t equals = condition.find('=');
  const auto field = record.find(condition.substr(0, equals));
  if (field == record.end()) return false;
  const std::string wanted = condition.substr(equals + 1);
  return field->is_string() ? field->get<std::string>() == wanted : field->dump() == wanted;
}

std::string CheckTrace(const ScriptLine& line) {
  for (std::size_t i = 1; i < line.args.size(); ++i)
    if (line.args[i].find('=') == std::string::npos || line.args[i].front() == '=')
      return "expected FIELD=VALUE, found " + Quote(line.args[i]);
  return "";
}

bool ExpectTrace(const ScriptLine& line, ScriptContext& context) {
  const auto& records = context.Trace().Records();
  const bool found = std::any_of(records.begin(), records.end(), [&](const engine::Json& record) {
    if (record.value("kind", "") != line.args[0]) return false;
    return std::all_of(line.args.begin() + 1, line.args.end(), [&](const std::string& c) { return Matches(record, c); });
  });
  std::string wanted = "a " + Quote(line.args[0]) + " record";
  for (std::size_t i = 1; i < line.args.size(); ++i) wanted += (i == 1 ? " with " : ", ") + line.args[i];
  return found || context.Fail(line, wanted, "none");
}

bool ExpectTimeScale(const ScriptLine& line, ScriptContext& context) {
  const float scale = engine::Time::TimeScale();
  return std::fabs(scale - line.Number(0)) < 1e-6f || context.Fail(line, line.args[0], std::to_string(scale));
}

bool ExpectAudioPaused(const ScriptLine& line, ScriptContext& context) {
  const bool paused = engine::AudioListener::IsPaused();
  return paused == line.Bool(0) || context.Fail(line, line.args[0], paused ? "true" : "false");
}

void AddFrontendCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  table.Add("expect-trace", {{K::Text}, {K::Text, K::Text, K::Text}, "KIND [FIELD=VALUE ...]", ExpectTrace, CheckTrace, true});
  table.Add("expect-time-scale", {{K::Number}, {}, "SCALE", ExpectTimeScale, {}});
  table.Add("expect-audio-paused", {{K::Bool}, {}, "true|false", ExpectAudioPaused, {}});
}

const CommandRegistrar registrar{AddFrontendCommands};

}  // namespace

}  // namespace app
