#pragma once
// The log: three levels, a global on/off switch and any number of sinks. The switch
// silences the game's own lines; alerts (a failed save, bad content, a refused address, a
// bad command line) pass it, because a player must learn that progress is being lost.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
/// An error-level line that reaches the output sinks even while the log is switched off.
void Alert(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Global switch; while off, only alerts reach the output sinks.
void SetEnabled(bool enabled);
bool IsEnabled();

enum class SinkKind {
  Output,    // stderr: every line while the log is on, only alerts while it is off
  Recorder,  // the headless trace: every line, whatever the switch says
  Silenced,  // only the lines the output sinks did not get
};

/// Adds a sink and returns its id for `RemoveSink`.
int AddSink(Sink sink, SinkKind kind = SinkKind::Output);
void RemoveSink(int id);

/// The stderr sink the programs install; tests leave it out.
void WriteToStderr(LogLevel level, std::string_view message);

}  // namespace Log

/// Programmer errors (broken invariants of our own code) go to a replaceable hook.
/// The default hook logs the message and aborts; tests install one that throws.
using AssertHook = std::function<void(const char* expression, const char* file, int line)>;
void SetAssertHook(AssertHook hook);
[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

}  // namespace engine

#define ENGINE_ASSERT(condition) \
  ((condition) ? (void)0 : ::engine::AssertFailed(#condition, __FILE__, __LINE__))
