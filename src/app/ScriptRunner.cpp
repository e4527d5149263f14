#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Application.h"

namespace app {

ScriptContext::ScriptContext(engine::World& world, TraceWriter& trace, double frameSeconds, std::string scriptName)
    : world_(world), trace_(trace), frameSeconds_(frameSeconds), scriptName_(std::move(scriptName)) {}

void ScriptContext::RunFrames(long count) {
  for (long i = 0; i < count && !QuitRequested(); ++i) world_.Step(frameSeconds_);
}

bool ScriptContext::QuitRequested() const { return engine::Application::IsQuitRequested(); }

bool ScriptContext::Fail(const ScriptLine& line, const std::string& expected, const std::string& found) const {
  std::fprintf(stderr, "%s:%d: %s: expected %s, found %s\n", scriptName_.c_str(), line.line, line.command.c_str(),
               expected.c_str(), found.c_str());
  return false;
}

int RunScript(const std::vector<ScriptLine>& lines, ScriptContext& context) {
  int failures = 0;
  const CommandTable& table = CommandTable::Get();
  for (const ScriptLine& line : lines) {
    if (context.QuitRequested()) break;
    if (!table.Find(line.command)->run(line, context)) ++failures;
  }
  return failures;
}

}  // namespace app
