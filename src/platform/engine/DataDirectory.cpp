/*
 * Works out where the program keeps its data and creates that directory on the first request. The
 * choice falls on XDG_DATA_HOME, then HOME, then a relative directory, and is cached. An override
 * replaces the cached path and has the creation tried again on the next request.
 */
#include "platform/engine/DataDirectory.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace engine {

namespace {

struct DataDirectoryState {
  std::optional<std::filesystem::path> path;  // empty until first use or an override
  bool ensured = false;                       // mkdir tried for the current path
};

DataDirectoryState& State() {
  static DataDirectoryState state;
  return state;
}

std::filesystem::path DefaultDataDirectory() {
  // XDG: a relative value is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "citypatrol";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "citypatrol";
  }
  // Being relative, this depends on the working directory at the time of use.
  return "citypatrol-data";
}

}  // namespace

std::filesystem::path DataDirectory() {
  DataDirectoryState& state = State();
  if (!state.path) state.path = DefaultDataDirectory();
  if (!state.ensured) {
    // Set before the attempt, so a failure is logged once per path. The path is returned even
    // then, so callers may get a directory that does not exist.
    state.ensured = true;
    std::error_code error;
    std::filesystem::create_directories(*state.path, error);
    if (error) {
      Log::Error("cannot create the data directory " + state.path->string() + ": " + error.message());
    }
  }
  return *state.path;
}

void SetDataDirectory(std::filesystem::path path) {
  DataDirectoryState& state = State();
  // An empty path leads back to the default, worked out anew from the environment on the next use.
  if (path.empty()) {
    state.path.reset();
  } else {
    state.path = std::move(path);
  }
  state.ensured = false;
}

}  // namespace engine
