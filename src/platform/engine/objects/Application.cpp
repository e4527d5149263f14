/*
 * Holds the process-wide application settings and sends web addresses out of the program. The
 * accessors share one state object, built on first use, which a reset replaces as a whole. An
 * address is first checked, then traced, and only outside headless mode handed to the installed
 * opener or, without one, to xdg-open. Quitting merely raises a flag that the main loop has to
 * poll.
 */
#include "platform/engine/objects/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

extern char** environ;

namespace engine::Application {

namespace {

struct ApplicationState {
  bool developmentMode = false;
  bool headless = true;
  bool quitRequested = false;
  int targetFrameRate = -1;
  int screenRefreshRate = 60;
  std::string identifier = "com.citypatrol.game";
  URLOpener opener;
};

ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Only `text` is folded to lower case, and only its ASCII letters, so `prefix` must be given in
// lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) return false;
  }
  return true;
}

// Why an address is refused, or empty when it may be opened.
std::string RefusalOf(std::string_view url) {
  std::size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return "only http:// and https:// addresses are opened";
  }
  if (url.size() == schemeLength) return "the address has no host";
  for (const char c : url) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and be
    // reported correctly only by accident of the first comparison.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) return "the address contains a space, a control or a non-ASCII character";
  }
  return {};
}

// xdg-open gets the address as its only argument, no shell in between. A detached thread
// reaps it, so no zombie is left and no process-wide SIGCHLD handler is needed.
void Launch(const std::string& url) {
  // argv needs writable char pointers, so both strings are local copies that outlive the spawn
  // call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error code instead of setting errno, hence strerror on the returned
  // value.
  if (const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ); error != 0) {
    Log::Alert("cannot open \"" + url + "\": xdg-open did not start (" + std::strerror(error) + ")");
    return;
  }
  try {
    std::thread([pid] {
      int status = 0;
      // A signal can interrupt waitpid before the child ends; only EINTR is retried, other
      // failures end the wait.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // no thread to spare: wait here instead of leaving a zombie
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace

bool IsDevelopmentMode() { return State().developmentMode; }
void SetDevelopmentMode(bool on) { State().developmentMode = on; }

const std::string& Identifier() { return State().identifier; }
void SetIdentifier(std::string identifier) { State().identifier = std::move(identifier); }

bool IsHeadless() { return State().headless; }
void SetHeadless(bool on) { State().headless = on; }

// The result says whether the address was accepted, not whether a page appeared: headless runs
// return true, and so does a launch that fails and logs its error.
bool OpenURL(std::string_view url) {
  const std::string address(url);
  if (const std::string refusal = RefusalOf(url); !refusal.empty()) {
    // escaped, so that a refused address still makes exactly one line
    Log::Alert("cannot open " + Json(address).dump(-1, ' ', false, Json::error_handler_t::replace) + ": " + refusal);
    return false;
  }
  // Traced before the headless test, so headless and windowed runs record the same event.
  Trace::Emit("url", {{"url", address}});
  if (State().headless) return true;
  if (State().opener) {
    State().opener(address);
  } else {
    Launch(address);
  }
  return true;
}

std::string URLRefusal(std::string_view url) { return RefusalOf(url); }

void SetURLOpener(URLOpener opener) { State().opener = std::move(opener); }

void Quit() {
  State().quitRequested = true;
  Trace::Emit("quit", Json::object());
}

bool IsQuitRequested() { return State().quitRequested; }

int TargetFrameRate() { return State().targetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

int ScreenRefreshRate() { return State().screenRefreshRate; }
void SetScreenRefreshRate(int hertz) { State().screenRefreshRate = hertz; }

void Reset() { State() = ApplicationState{}; }

}  // namespace engine::Application
