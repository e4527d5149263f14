// Script commands that steer the simulated ad network: fill and load latency per format, how the viewer
// treats full-screen ads, the SDK's start-up delay, and closing the ad on screen.
#include "app/ScriptRunner.h"
#include "platform/packages/ads/AdNetwork.h"

namespace app {

namespace {

using packages::AdNetwork;

// An empty string means the word is fine; anything else is the message to show. The parsed format
// is dropped here, since only the success of the parse matters, and Fill and Latency parse the
// same word again when the line runs.
std::string CheckFormat(const std::string& name) {
  packages::AdFormat format;
  return packages::ParseAdFormat(name, format)
             ? ""
             : "unknown ad format \"" + name + "\" (interstitial, rewarded, banner, mrec, appopen)";
}

// The format is checked first, so a line wrong in both words reports only the format. Refusing
// everything but the exact words on and off lets Fill read "not on" as off.
std::string CheckFill(const ScriptLine& line) {
  if (std::string error = CheckFormat(line.args[0]); !error.empty()) return error;
  return line.args[1] == "on" || line.args[1] == "off" ? "" : "fill must be on or off";
}

// The starting value of format would stand only if the parse failed, which CheckFill has already
// ruled out, so the parse result is not tested again.
bool Fill(const ScriptLine& line, ScriptContext& context) {
  packages::AdFormat format = packages::AdFormat::Interstitial;
  packages::ParseAdFormat(line.args[0], format);
  context.World().Service<AdNetwork>().Settings().Of(format).fill = line.args[1] == "on";
  return true;
}

// Zero is allowed. The test is written as "at least 0", so a NaN is refused along with the
// negative numbers.
std::string CheckLatency(const ScriptLine& line) {
  if (std::string error = CheckFormat(line.args[0]); !error.empty()) return error;
  return line.Number(1) >= 0.0f ? "" : "the latency is a number of seconds, 0 or more";
}

bool Latency(const ScriptLine& line, ScriptContext& context) {
  packages::AdFormat format = packages::AdFormat::Interstitial;
  packages::ParseAdFormat(line.args[0], format);
  context.World().Service<AdNetwork>().Settings().Of(format).loadLatency = line.Number(1);
  return true;
}

std::string CheckViewer(const ScriptLine& line) {
  return line.args[0] == "complete" || line.args[0] == "close-early" ? "" : "the viewer is complete or close-early";
}

// Only two words get past CheckViewer, so a single comparison settles both cases.
bool Viewer(const ScriptLine& line, ScriptContext& context) {
  context.World().Service<AdNetwork>().Settings().viewer =
      line.args[0] == "complete" ? packages::AdViewer::Complete : packages::AdViewer::CloseEarly;
  return true;
}

std::string CheckInitDelay(const ScriptLine& line) {
  return line.Number(0) >= 0.0f ? "" : "the delay is a number of seconds, 0 or more";
}

bool InitDelay(const ScriptLine& line, ScriptContext& context) {
  context.World().Service<AdNetwork>().Settings().initDelay = line.Number(0);
  return true;
}

bool Close(const ScriptLine&, ScriptContext& context) {
  context.World().Service<AdNetwork>().CloseAd();
  return true;
}

// Each entry gives the required argument kinds, the optional ones, the usage text, the function
// that runs the line and the one that checks it. An empty check leaves a line with nothing beyond
// its argument kinds to satisfy.
void AddAdCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  table.Add("ad-fill", {{K::Text, K::Text}, {}, "FORMAT on|off", Fill, CheckFill});
  table.Add("ad-latency", {{K::Text, K::Number}, {}, "FORMAT SECONDS", Latency, CheckLatency});
  table.Add("ad-viewer", {{K::Text}, {}, "complete|close-early", Viewer, CheckViewer});
  table.Add("ad-init-delay", {{K::Number}, {}, "SECONDS", InitDelay, CheckInitDelay});
  table.Add("ad-close", {{}, {}, "", Close, {}});
}

const CommandRegistrar registrar{AddAdCommands};

}  // namespace

}  // namespace app
