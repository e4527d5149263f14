#include "platform/engine/storage/DataDirectory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/trace/Log.h"

namespace engine {

namespace {

struct DataDirectoryState {
  std::optional<std::filesystem::path> path;  // empty until first use or an override
  bool ensured = false;                       // mkdir tried for the current path
  int lock = -1;                              // the open lock file while held
  std::optional<bool> held;                   // the answer for the current path, once asked
};

void ReleaseLock(DataDirectoryState& state) {
  if (state.lock >= 0) ::close(state.lock);
  state.lock = -1;
  state.held.reset();
}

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
  return "citypatrol-data";
}

// Creates the folder and its missing parents for the player alone (the analytics log is
// nobody else's to read); folders that exist are left as they are. The reason, or "".
std::string CreatePrivately(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  std::error_code error;
  for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error);
       at = at.parent_path()) {
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  if (!std::filesystem::is_directory(folder, error)) return "something that is not a folder is in its place";
  return "";
}

}  // namespace

std::filesystem::path DataDirectory() {
  DataDirectoryState& state = State();
  if (!state.path) state.path = DefaultDataDirectory();
  if (!state.ensured) {
    state.ensured = true;
    if (const std::string error = CreatePrivately(*state.path); !error.empty())
      Log::Alert("cannot create the data directory " + state.path->string() + ": " + error);
  }
  return *state.path;
}

void SetDataDirectory(std::filesystem::path path) {
  DataDirectoryState& state = State();
  if (path.empty()) {
    state.path.reset();
  } else {
    state.path = std::move(path);
  }
  state.ensured = false;
  ReleaseLock(state);
}

bool HoldDataDirectory() {
  DataDirectoryState& state = State();
  if (state.held) return *state.held;
  const std::filesystem::path file = DataDirectory() / ".lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // a folder we cannot write to: nothing will be saved in it anyway, and the stores say so
    state.held = true;
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char holder[32] = {};
    const ssize_t length = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    const std::string pid = length > 0 ? std::string(holder, static_cast<std::size_t>(length)) : std::string("?");
    Log::Alert("another process of the game (" + pid + ") uses the data folder " + file.parent_path().string() +
               ": this run saves nothing");
    state.held = false;
    return false;
  }
  (void)::fchmod(fd, 0600);  // an older version made it readable by all
  // the pid is only for the message a second process shows
  const std::string pid = std::to_string(::getpid());
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  state.lock = fd;
  state.held = true;
  return true;
}

}  // namespace engine
