#pragma once
// The windowed game: a window on the world that draws each frame, feeds the window's input
// into the next one, plays the sound, pauses the application while in the background, and
// can write a screenshot or measure frame times.
//
// WindowedGame.cpp is built into the game program only (with the renderer); other programs
// that link the app layer have no front end and the command line falls back to the demo.
#include <functional>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

class ScriptContext;

/// What a windowed script run adds to the headless runner's run of a script.
struct ScriptHooks {
  /// Right after the world is created: the window starts showing its frames.
  std::function<void(engine::World&)> attach;
  /// After the last line: runs the frames the window still waits for (a screenshot not yet
  /// due); false when something failed.
  std::function<bool(ScriptContext&)> finish;
};

/// Runs `options.script` the way the headless runner does, with the hooks; the exit code.
using ScriptRun = std::function<int(const ScriptHooks&)>;

/// Returned when no window can be opened and nothing asked for one in particular (no
/// screenshot or benchmark): the command line then runs the headless demo.
inline constexpr int kNoWindow = -1;

/// The windowed game's entry point: the exit code, or kNoWindow.
using WindowedEntry = int (*)(const Options& options, const ScriptRun& runScript);

/// The entry point the program was built with, or null (set before main by WindowedGame.cpp).
inline WindowedEntry& InstalledWindowedGame() {
  static WindowedEntry entry = nullptr;
  return entry;
}

}  // namespace app
