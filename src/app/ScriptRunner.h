#pragma once
// Runs a parsed script against the current world, frame by frame.
#include <string>
#include <vector>

#include "app/Script.h"
#include "app/TraceWriter.h"
#include "platform/engine/objects/World.h"

namespace app {

class ScriptContext {
 public:
  ScriptContext(engine::World& world, TraceWriter& trace, double frameSeconds, std::string scriptName);
  ~ScriptContext();
  ScriptContext(const ScriptContext&) = delete;
  ScriptContext& operator=(const ScriptContext&) = delete;

  engine::World& World() { return world_; }
  const TraceWriter& Trace() const { return trace_; }
  TraceWriter& Trace() { return trace_; }
  double FrameSeconds() const { return frameSeconds_; }
  /// Runs frames; stops early once the game asked to quit.
  void RunFrames(long count);
  bool QuitRequested() const;
  /// Reports a failed step: "script:LINE: command: expected ..., found ...", after the error
  /// lines logged since the last report that stderr did not show (the game may switch its log
  /// off). Returns false.
  bool Fail(const ScriptLine& line, const std::string& expected, const std::string& found);
  /// Prints those unshown error lines now.
  void ShowUnshownErrors();
  /// Reports any other problem of a line: "script:LINE: message", after the unshown error lines.
  void Report(const ScriptLine& line, const std::string& message);

 private:
  engine::World& world_;
  TraceWriter& trace_;
  double frameSeconds_;
  std::string scriptName_;
  int errorSink_ = 0;
  std::vector<std::string> unshownErrors_;
  std::size_t droppedErrors_ = 0;
};

/// A value word of `set` and `expect-field`: JSON (3, true, [1, 0, 0], null, "\"quoted\""), else
/// the word as a text (Idle, "Canvas/Open Button").
engine::Json JsonWord(const std::string& word);

/// The expectation that the game quits at this point of the script.
extern const char* const kExpectQuit;

/// Runs every line; returns the number of failed steps. When the game quits while lines remain,
/// that counts as a failed step (naming the line that quit and how many did not run) unless the
/// next line is `expect-quit` and it is the last.
int RunScript(const std::vector<ScriptLine>& lines, ScriptContext& context);

}  // namespace app
