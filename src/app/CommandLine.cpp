/*
 * Turns the command line into one run of the program and its exit code. Main parses the options
 * and picks the mode: help, version, content check, event listing, headless script or window. The
 * windowed program gets a callback into RunHeadless, so scripts shown in a window take the same
 * path as headless ones, with hooks added. Without a window, Main falls back to the demo script.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <optional>

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/SessionRecorder.h"
#include "app/WindowedGame.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/EventStore.h"
#include "platform/engine/storage/FileRead.h"
#include "platform/engine/trace/Log.h"

namespace app {

namespace {
// kBadInput is for options, scripts and output files refused before the game starts, kFailed for
// work that was begun and did not succeed.
enum ExitCode { kOk = 0, kFailed = 1, kBadInput = 2 };

int Validate(const Options& options) {
  ConfigureEngine(options, true);
  engine::World world;
  const engine::ContentReport report = engine::ValidateAllContent();
  for (const auto& problem : report.Problems()) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
  std::fprintf(stderr, "%s: %zu problem(s)\n", engine::ContentDirectory().c_str(), report.Problems().size());
  return report.Ok() ? kOk : kFailed;
}

int PrintEvents(const Options& options) {
  ConfigureEngine(options, true);
  std::vector<engine::EventRow> rows;
  std::string error;
  const auto file = engine::DataDirectory() / engine::EventStore::kFileName;
  if (!engine::ReadLastEvents(file, options.events, rows, error)) {
    std::fprintf(stderr, "cannot read the events in %s: %s\n", file.c_str(), error.c_str());
    return kFailed;
  }
  for (const engine::EventRow& row : rows) {
    // Parsing without exceptions gives a discarded value for malformed text. Such parameters are
    // printed as a plain string, so one bad row does not end the listing.
    const engine::Json params = engine::Json::parse(row.params, nullptr, false);
    const engine::Json line = {{"id", row.id}, {"time", row.time}, {"service", row.service}, {"name", row.name},
                               {"params", params.is_discarded() ? engine::Json(row.params) : params}};
    std::printf("%s\n", line.dump().c_str());
  }
  return kOk;
}

// With `hooks`, the run is shown in the window (the windowed program's --screenshot runs).
int RunHeadless(const Options& options, const ScriptHooks* hooks = nullptr) {
  std::string text, reason;
  if (!engine::ReadWholeFile(options.script, engine::kScriptFileLimit, text, reason)) {
    std::fprintf(stderr, "citypatrol: cannot read the script %s: %s\n", options.script.c_str(), reason.c_str());
    return kBadInput;
  }
  AddAllCommands();
  const ParseResult parsed = ParseScript(text, options.script);
  for (const auto& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
  if (!parsed.errors.empty()) return kBadInput;

  // Opened only after the script has parsed, so a script with errors leaves the trace output
  // alone.
  std::string traceError;
  std::FILE* output = OpenTraceOutput(options.trace, traceError);
  if (!traceError.empty()) {
    std::fprintf(stderr, "%s\n", traceError.c_str());
    return kBadInput;
  }
  std::optional<SessionRecorder> recorder;
  // A recorder that fails to open stays in the optional, so its error can still be read. The trace
  // output is already open here and must be closed on this way out.
  if (!options.record.empty() && !recorder.emplace(options.record, options).Ok()) {
    std::fprintf(stderr, "%s\n", recorder->Error().c_str());
    CloseTraceOutput(output);
    return kBadInput;
  }
  int result = kOk;
  {
    // This inner scope ends before CloseTraceOutput, so the world and the trace writer are gone
    // while their output is still open.
    ConfigureEngine(options, hooks == nullptr);
    TraceWriter trace(output);
    const int stderrSink = engine::Log::AddSink(engine::Log::WriteToStderr);
    engine::World world;
    if (hooks) hooks->attach(world);
    ScriptContext context(world, trace, options.frameSeconds, options.script);
    if (!StartFirstScene(world, options)) {
      context.ShowUnshownErrors();
      result = kFailed;
    } else {
      const int failures = RunScript(parsed.lines, context);
      if (failures > 0) {
        std::fprintf(stderr, "%s: %d step(s) failed\n", options.script.c_str(), failures);
        result = kFailed;
      }
      // The hook runs even after failed steps, and it can only turn the result into a failure,
      // never back into a success.
      if (hooks && !hooks->finish(context)) result = kFailed;
      if (recorder) recorder->Finish(world);
    }
    // Reached whether or not the first scene started. Saves that cannot be finished fail a run
    // whose steps all passed.
    if (!FinishSaves(world)) result = kFailed;
    engine::Log::RemoveSink(stderrSink);
  }
  CloseTraceOutput(output);
  return result;
}
}  // namespace

int Main(int argc, char** argv) {
  std::string error;
  const auto options = ParseOptions({argv + 1, argv + argc}, error);
  if (!options) {
    std::fprintf(stderr, "citypatrol: %s\n%s", error.c_str(), kUsage);
    return kBadInput;
  }
  switch (options->mode) {
    case Options::Mode::Help: std::fputs(kUsage, stdout); return kOk;
    case Options::Mode::Version: std::puts("citypatrol " CITYPATROL_VERSION); return kOk;
    case Options::Mode::Validate: return Validate(*options);
    case Options::Mode::Events: return PrintEvents(*options);
    case Options::Mode::Headless: return RunHeadless(*options);
    case Options::Mode::Windowed: {
      if (const WindowedEntry windowed = InstalledWindowedGame()) {
        const int result = windowed(*options, [&](const ScriptHooks& hooks) { return RunHeadless(*options, &hooks); });
        // kNoWindow is the one result that is not an exit code: it leads on to the headless demo
        // below.
        if (result != kNoWindow) return result;
      }
      std::fprintf(stderr, "citypatrol: no window here: running the headless demo\n");
      // A copy keeps the user's other options. The trace goes to "-" only when none was asked for.
      Options demo = *options;
      demo.mode = Options::Mode::Headless;
      demo.script = options->contentDir + "/demo.script";
      if (demo.trace.empty()) demo.trace = "-";
      return RunHeadless(demo);
    }
  }
  return kOk;
}

}  // namespace app
