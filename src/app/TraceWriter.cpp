/*
 * Turns trace events into JSON lines and a running hash. A trace listener hands each event to
 * Write, which stamps it with the current world's times, merges its fields, hashes and prints the
 * text, and may keep the record for queries. Log messages take the same path, since a log sink
 * re-emits them as "log" events. The two free functions open and close the stream, which the
 * writer uses but does not close.
 */
#include "app/TraceWriter.h"

#include <functional>

#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace app {

TraceWriter::TraceWriter(std::FILE* output) : output_(output) {
  listener_ = engine::Trace::AddListener([this](const std::string& kind, const engine::Json& fields) { Write(kind, fields); });
  // the trace is the QA record: it keeps the log lines even where the game switched its log off
  sink_ = engine::Log::AddSink(
      [](engine::LogLevel level, std::string_view message) {
        engine::Trace::Emit("log", {{"level", engine::LogLevelName(level)}, {"message", message}});
      },
      engine::Log::SinkKind::Recorder);
}

TraceWriter::~TraceWriter() {
  // Both registrations must go before the object does, because the listener's callback holds this
  // writer's pointer.
  engine::Log::RemoveSink(sink_);
  engine::Trace::RemoveListener(listener_);
}

void TraceWriter::SetKeeping(bool keep) {
  keeping_ = keep;
  if (keep) return;
  retained_ = {};
}

void TraceWriter::Write(const std::string& kind, const engine::Json& fields) {
  engine::Json record = engine::Json::object();
  // Events emitted while no world exists carry no frame or time keys.
  if (engine::World::HasCurrent()) {
    const auto& time = engine::World::Current().Time();
    record["frame"] = time.frameNumber;
    record["time"] = time.time;
    record["realtime"] = time.realSinceStart;
  }
  record["kind"] = kind;
  // Fields are merged last, so one named "time" or "kind" replaces the stamped value.
  if (fields.is_object())
    for (const auto& [key, value] : fields.items()) record[key] = value;
  // invalid UTF-8 from a log line must not abort the run
  const std::string line = record.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  // Multiplication binds before the xor, so the order of lines counts: from 0, the first line
  // gives its own hash.
  hash_ = hash_ * 1099511628211ull ^ std::hash<std::string>{}(line);
  if (output_) {
    std::fputs(line.c_str(), output_);
    std::fputc('\n', output_);
  }
  if (keeping_) retained_.push_back(std::move(record));
}

std::FILE* OpenTraceOutput(const std::string& trace, std::string& error) {
  if (trace.empty()) return nullptr;
  if (trace == "-") return stdout;
  std::FILE* output = std::fopen(trace.c_str(), "w");
  if (!output) error = "cannot write the trace to " + trace;
  return output;
}

void CloseTraceOutput(std::FILE* output) {
  if (output && output != stdout) std::fclose(output);
}

}  // namespace app
