#pragma once
// Writes the trace as JSON lines ({"frame", "time", "realtime", "kind", ...fields}), one
// record at a time, and keeps what scripts assert on (the log lines and records so far)
// only while a script may still ask: a long run keeps nothing it will not be asked about.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Json.h"

namespace app {

class TraceWriter {
 public:
  /// `output` may be null (record only). Log lines reach the trace through this writer.
  explicit TraceWriter(std::FILE* output);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  /// Whether records are kept for LogLines and Records (at first they are); switching it off
  /// lets go of those kept so far.
  void SetKeeping(bool keep);
  bool Keeping() const { return keeping_; }

  const std::vector<std::string>& LogLines() const { return logLines_; }
  const std::vector<engine::Json>& Records() const { return records_; }
  /// Hash of every record written so far (replays must match).
  std::size_t Hash() const { return hash_; }

 private:
  void Write(const std::string& kind, const engine::Json& fields);

  std::FILE* output_;
  int listener_ = 0;
  int sink_ = 0;
  bool keeping_ = true;
  std::vector<std::string> logLines_;
  std::vector<engine::Json> records_;
  std::size_t hash_ = 0;
};

}  // namespace app
