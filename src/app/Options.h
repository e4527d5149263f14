#pragma once
// The command line.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  enum class Mode { Windowed, Headless, Validate, Help, Version, Events };
  Mode mode = Mode::Windowed;
  std::string script;
  std::string scene;
  std::string dataDir;
  std::string trace;  // "" none, "-" stdout, else a file
  std::string contentDir;
  bool editor = false;
  unsigned seed = 1;
  double frameSeconds = 1.0 / 60.0;
  /// How many of the last recorded analytics events --events prints.
  unsigned events = 20;
};

/// Parses argv; nullopt with `error` set for a bad command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace app
