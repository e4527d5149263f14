/*
 * Runs parsed lines in order and counts the failed steps. RunScript calls each command with the
 * ScriptContext, through which it steps the world and reports failures. The context gathers errors
 * that stderr did not show and prints them ahead of the next report. Lines must have been parsed
 * against the same command table, since each lookup is taken to succeed.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/objects/Application.h"
#include "platform/engine/trace/Log.h"

namespace app {

namespace {
// a failure shows the last few; a flood of errors is counted, not repeated
constexpr std::size_t kUnshownErrorsKept = 20;
}  // namespace

const char* const kExpectQuit = "expect-quit";

ScriptContext::ScriptContext(engine::World& world, TraceWriter& trace, double frameSeconds, std::string scriptName)
    : world_(world), trace_(trace), frameSeconds_(frameSeconds), scriptName_(std::move(scriptName)) {
  // The sink captures this, so the context must stay at one address until its destructor removes
  // the sink.
  errorSink_ = engine::Log::AddSink(
      [this](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Error) return;
        // After 25 errors the last 20 are held and 5 are counted as dropped.
        if (unshownErrors_.size() == kUnshownErrorsKept) {
          unshownErrors_.erase(unshownErrors_.begin());
          ++droppedErrors_;
        }
        unshownErrors_.emplace_back(message);
      },
      engine::Log::SinkKind::Silenced);
}

ScriptContext::~ScriptContext() { engine::Log::RemoveSink(errorSink_); }

void ScriptContext::RunFrames(long count) {
  // The quit test comes before each step, so no frame runs once a quit is requested.
  for (long i = 0; i < count && !QuitRequested(); ++i) world_.Step(frameSeconds_);
}

bool ScriptContext::QuitRequested() const { return engine::Application::IsQuitRequested(); }

void ScriptContext::ShowUnshownErrors() {
  if (droppedErrors_ > 0) std::fprintf(stderr, "[error] (%zu earlier error lines not shown)\n", droppedErrors_);
  for (const std::string& message : unshownErrors_) engine::Log::WriteToStderr(engine::LogLevel::Error, message);
  unshownErrors_.clear();
  droppedErrors_ = 0;
}

bool ScriptContext::Fail(const ScriptLine& line, const std::string& expected, const std::string& found) {
  ShowUnshownErrors();
  std::fprintf(stderr, "%s:%d: %s: expected %s, found %s\n", scriptName_.c_str(), line.line, line.command.c_str(),
               expected.c_str(), found.c_str());
  return false;
}

engine::Json JsonWord(const std::string& word) {
  // With exceptions off, a word that is no JSON comes back as a discarded value: 3 becomes a
  // number, Idle a text.
  engine::Json value = engine::Json::parse(word, nullptr, false);
  return value.is_discarded() ? engine::Json(word) : value;
}

void ScriptContext::Report(const ScriptLine& line, const std::string& message) {
  ShowUnshownErrors();
  std::fprintf(stderr, "%s:%d: %s\n", scriptName_.c_str(), line.line, message.c_str());
}

int RunScript(const std::vector<ScriptLine>& lines, ScriptContext& context) {
  int failures = 0;
  const CommandTable& table = CommandTable::Get();
  std::size_t readersLeft = 0;
  // Counts the lines that still need trace records, so keeping them can stop right after the last
  // such line has run.
  for (const ScriptLine& line : lines) readersLeft += table.Find(line.command)->readsTrace ? 1 : 0;
  std::size_t next = 0;
  for (; next < lines.size() && !context.QuitRequested(); ++next) {
    if (readersLeft == 0 && context.Trace().Keeping()) context.Trace().SetKeeping(false);
    const CommandSpec& command = *table.Find(lines[next].command);
    // A failed step does not stop the script; the later lines still run.
    if (!command.run(lines[next], context)) ++failures;
    if (command.readsTrace) --readersLeft;
  }
  if (next == lines.size()) return failures;
  // the game quit with lines left: one expect-quit there is the script saying it should
  const std::string quitter = next == 0 ? "before the first line" : "at line " + std::to_string(lines[next - 1].line) +
                                                                       " (" + lines[next - 1].command + ")";
  // The quitting line was named above, before next moves past an expect-quit. If line index 3 of
  // 10 quits and index 4 is expect-quit, the report says 5 lines did not run, and they add one
  // failure together.
  if (lines[next].command == kExpectQuit) ++next;
  if (next == lines.size()) return failures;
  context.Report(lines[next], "the game quit " + quitter + "; " + std::to_string(lines.size() - next) +
                                  " line(s) from here did not run");
  return failures + 1;
}

}  // namespace app
