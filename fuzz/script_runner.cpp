// Arbitrary bytes as a scenario script: parsed and, when it parses, run on the small sample
// scene, as `--headless --script` would. Scripts that ask for more than a few hundred frames
// in all are only parsed, so every input stays quick.
#include <cmath>

#include "FuzzFiles.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/Session.h"
#include "app/TraceWriter.h"

namespace {
constexpr double kFrameSeconds = 0.1;
constexpr double kFrameBudget = 300;

double FramesAsked(const std::vector<app::ScriptLine>& lines) {
  double frames = 0;
  for (const app::ScriptLine& line : lines) {
    if (line.command == "wait") frames += std::ceil(line.Number(0) / kFrameSeconds);
    else if (line.command == "frames") frames += line.WholeNumber(0);
    else frames += 1;  // commands that step one frame (tap, load, click)
  }
  return frames;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const app::Options options = [] {
    app::AddAllCommands();
    app::Options defaults;
    defaults.mode = app::Options::Mode::Headless;
    defaults.scene = "Sample";
    defaults.frameSeconds = kFrameSeconds;
    defaults.dataDir = fuzz::PrivateFolder("script").string();
    defaults.contentDir = CITYPATROL_CONTENT_DIR;
    return defaults;
  }();
  const app::ParseResult parsed = app::ParseScript(fuzz::Bytes(data, size), "fuzz.script");
  if (!parsed.errors.empty() || FramesAsked(parsed.lines) > kFrameBudget) return 0;
  app::ConfigureEngine(options, true);
  engine::Log::SetEnabled(false);
  app::TraceWriter trace(nullptr);
  engine::World world;
  app::ScriptContext context(world, trace, options.frameSeconds, "fuzz.script");
  if (app::StartFirstScene(world, options)) app::RunScript(parsed.lines, context);
  return 0;
}
