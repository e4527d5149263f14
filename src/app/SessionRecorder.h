#pragma once
// Writes what a player does as a script of the scenario language, so that a session met in
// the window replays headless: the frame time, then each "input" record of the trace (keys,
// axes, button clicks, held on-screen controls, closing an ad, application pause and resume)
// as its command, with `frames N` for the frames between them. It ends with the state the
// session ended in (the scene, where each moving body is) as expectations, or `expect-quit`
// when the game quit, so the replay itself says whether it reached the same end.
#include <cstdio>
#include <string>

#include "app/Options.h"
#include "platform/engine/content/Json.h"

namespace engine {
class World;
}

namespace app {

class SessionRecorder {
 public:
  /// Starts recording into `file`; `Ok()` is false (with `Error()`) when it cannot be written.
  SessionRecorder(const std::string& file, const Options& options);
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  bool Ok() const { return file_ != nullptr; }
  const std::string& Error() const { return error_; }

  /// Writes the end once: the frames run since the last input, then the end state of `world`.
  /// Later input is not recorded.
  void Finish(const engine::World& world);

 private:
  void OnRecord(const std::string& kind, const engine::Json& fields);
  /// Writes `command`, after `frames N` for the frames run since the last line.
  void Write(const std::string& command);

  std::FILE* file_ = nullptr;
  std::string error_;
  int listener_ = 0;
  bool finished_ = false;
  bool quit_ = false;
  unsigned long long lastFrame_;
};

/// A word of a script line, in quotes when it needs them.
std::string ScriptWord(const std::string& word);

}  // namespace app
