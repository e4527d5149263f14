#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/trace/Log.h"

namespace engine {
namespace {

// The switch silences the game's own lines on the output sinks; alerts pass it. A recorder
// sees everything, and the silenced sink exactly what the output did not show.
TEST(LogTest, TheSwitchSilencesTheGamesLinesButNotAlerts) {
  struct Seen {
    std::vector<std::string> output, recorder, silenced;
  } seen;
  const int sinks[] = {
      Log::AddSink([&](LogLevel, std::string_view m) { seen.output.emplace_back(m); }),
      Log::AddSink([&](LogLevel, std::string_view m) { seen.recorder.emplace_back(m); }, Log::SinkKind::Recorder),
      Log::AddSink([&](LogLevel, std::string_view m) { seen.silenced.emplace_back(m); }, Log::SinkKind::Silenced),
  };
  for (const bool enabled : {true, false}) {
    Log::SetEnabled(enabled);
    const std::string on = enabled ? " on" : " off";
    Log::Info("info" + on);
    Log::Error("error" + on);
    Log::Alert("alert" + on);
  }
  Log::SetEnabled(true);
  for (const int id : sinks) Log::RemoveSink(id);
  using Lines = std::vector<std::string>;
  EXPECT_EQ(seen.output, (Lines{"info on", "error on", "alert on", "alert off"}));
  EXPECT_EQ(seen.recorder, (Lines{"info on", "error on", "alert on", "info off", "error off", "alert off"}));
  EXPECT_EQ(seen.silenced, (Lines{"info off", "error off"}));
}

}  // namespace
}  // namespace engine
