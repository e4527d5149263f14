#pragma once
// Runs a parsed script against the current world, frame by frame.
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/TraceWriter.h"
#include "platform/engine/World.h"

namespace app {

class ScriptContext {
 public:
  ScriptContext(engine::World& world, TraceWriter& trace, double frameSeconds, std::string scriptName);

  engine::World& World() { return world_; }
  const TraceWriter& Trace() const { return trace_; }
  double FrameSeconds() const { return frameSeconds_; }
  /// Runs frames; stops early once the game asked to quit.
  void RunFrames(long count);
  bool QuitRequested() const;
  /// Reports a failed step: "script:LINE: command: expected ..., found ...". Returns false.
  bool Fail(const ScriptLine& line, const std::string& expected, const std::string& found) const;

 private:
  engine::World& world_;
  TraceWriter& trace_;
  double frameSeconds_;
  std::string scriptName_;
};

/// Runs every line; returns the number of failed steps.
int RunScript(const std::vector<ScriptLine>& lines, ScriptContext& context);

}  // namespace app
