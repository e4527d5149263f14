// Script expectations for what the start-up and scene changes leave behind: the time scale
// and the global audio pause.
#include <cmath>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/time/Time.h"

namespace app {

namespace {

bool ExpectTimeScale(const ScriptLine& line, ScriptContext& context) {
  const float scale = engine::Time::TimeScale();
  return std::fabs(scale - line.Number(0)) < 1e-6f || context.Fail(line, line.args[0], std::to_string(scale));
}

bool ExpectAudioPaused(const ScriptLine& line, ScriptContext& context) {
  const bool paused = engine::GlobalAudio::IsPaused();
  return paused == line.Bool(0) || context.Fail(line, line.args[0], paused ? "true" : "false");
}

void AddFrontendCommands() {
  using K = ArgKind;
  CommandTable& table = CommandTable::Get();
  table.Add("expect-time-scale", {{K::Number}, {}, "SCALE", ExpectTimeScale, {}});
  table.Add("expect-audio-paused", {{K::Bool}, {}, "true|false", ExpectAudioPaused, {}});
}

const CommandRegistrar registrar{AddFrontendCommands};

}  // namespace

}  // namespace app
