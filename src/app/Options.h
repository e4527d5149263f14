#pragma once
// The command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The shortest frame time a run accepts: finer steps only make a wait's frame count explode.
inline constexpr double kMinFrameSeconds = 1e-4;

struct Options {
  enum class Mode { Windowed, Headless, Validate, Help, Version, Events };
  Mode mode = Mode::Windowed;
  std::string script;
  std::string scene;
  std::string dataDir;
  std::string trace;  // "" none, "-" stdout, else a file
  /// Where to write the session as a script (windowed or headless); "" for none.
  std::string record;
  std::string contentDir;
  bool editor = false;
  unsigned seed = 1;
  /// --traffic: "off", "light" or "busy" for this run; "" leaves it to the setting (none headless).
  std::string traffic;
  double frameSeconds = 1.0 / 60.0;
  /// How many of the last recorded analytics events --events prints.
  unsigned events = 20;
  // --- windowed runs ---
  /// PNG file to write of the window once `screenshotAfter` seconds of game time have passed.
  std::string screenshot;
  double screenshotAfter = 1.0;
  int windowWidth = 1280;
  int windowHeight = 720;
  /// Runs this many frames without pacing, then prints frame-time figures and exits (0: off);
  /// with a script, the whole script runs and its last this many frames are measured.
  int benchmarkFrames = 0;
  /// The 3D view's resolution as a fraction of the window's (0.25 to 1); the UI stays sharp.
  double renderScale = 1.0;
};

/// The content folder when --content is not given: the one next to the sources, else the one
/// installed with the program.
std::string DefaultContentDirectory();
/// The same choice for a program at `program` built from the content at `buildTree`.
std::string ContentDirectoryFor(const std::string& buildTree, const std::string& program);

/// Parses argv; nullopt with `error` set for a bad command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
