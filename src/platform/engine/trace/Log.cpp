/*
 * Fans log lines out to the registered sinks and ends the program on a failed assertion. Plain
 * lines and alerts meet in Deliver, which picks the sinks by their kind and the on/off switch.
 * Switch, sinks and hook are statics built on first use, so they work during the start-up of other
 * files too.
 */
#include "platform/engine/trace/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators.
  return "info";
}

namespace {
struct SinkEntry {
  int id;
  Log::Sink sink;
  Log::SinkKind kind;
};

struct LogState {
  bool enabled = true;
  int nextId = 1;
  std::vector<SinkEntry> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

AssertHook& Hook() {
  static AssertHook hook;
  return hook;
}
}  // namespace

namespace Log {

namespace {
void Deliver(LogLevel level, std::string_view message, bool alert) {
  const bool shown = State().enabled || alert;
  // a sink may remove itself while being called
  const auto sinks = State().sinks;
  for (const auto& entry : sinks) {
    // With the log off, a plain line has `shown` false: an Output sink compares true with false
    // and is skipped, a Silenced one compares false with false and gets it. An alert makes `shown`
    // true, which swaps the two.
    const bool gets = entry.kind == SinkKind::Recorder || (entry.kind == SinkKind::Output) == shown;
    if (gets) entry.sink(level, message);
  }
}
}  // namespace

void Write(LogLevel level, std::string_view message) { Deliver(level, message, false); }

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
void Alert(std::string_view message) { Deliver(LogLevel::Error, message, true); }

void SetEnabled(bool enabled) { State().enabled = enabled; }
bool IsEnabled() { return State().enabled; }

int AddSink(Sink sink, SinkKind kind) {
  LogState& state = State();
  const int id = state.nextId++;
  state.sinks.push_back({id, std::move(sink), kind});
  return id;
}

void RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& entry) { return entry.id == id; });
}

void WriteToStderr(LogLevel level, std::string_view message) {
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace Log

void SetAssertHook(AssertHook hook) { Hook() = std::move(hook); }

void AssertFailed(const char* expression, const char* file, int line) {
  // A hook that throws leaves here; one that returns falls through to the abort.
  if (Hook()) Hook()(expression, file, line);
  std::fprintf(stderr, "assertion failed: %s (%s:%d)\n", expression, file, line);
  std::abort();
}

}  // namespace engine
