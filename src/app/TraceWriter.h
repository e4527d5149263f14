#pragma once
// Writes the trace as JSON lines ({"frame", "time", "realtime", "kind", ...fields}), one
// record at a time, and keeps what scripts assert on only while a script may still ask: the
// records since the script's start or its last mark, and none once no line that reads them
// is left to run.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/content/Json.h"

namespace app {

class TraceWriter {
 public:
  /// `output` may be null (record only). Log lines reach the trace through this writer.
  explicit TraceWriter(std::FILE* output);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  /// Whether records are kept for `Retained` (at first they are); switching it off lets go of
  /// those kept so far.
  void SetKeeping(bool keep);
  bool Keeping() const { return keeping_; }

  /// The records written since the start or the last `Mark`, oldest first (log lines too, as
  /// records of kind "log").
  const std::vector<engine::Json>& Retained() const { return retained_; }
  /// Lets go of the kept records: later queries see only what is written after the mark.
  void Mark() { retained_ = {}; }
  /// Hash of every record written so far, kept or not (replays must match).
  std::size_t Hash() const { return hash_; }

 private:
  void Write(const std::string& kind, const engine::Json& fields);

  std::FILE* output_;
  int listener_ = 0;
  int sink_ = 0;
  bool keeping_ = true;
  std::vector<engine::Json> retained_;
  std::size_t hash_ = 0;
};

/// Where `--trace` writes: stdout for "-", nothing for "", else the file, opened for writing
/// (null then, with `error` saying why). Close a file with CloseTraceOutput.
std::FILE* OpenTraceOutput(const std::string& trace, std::string& error);
void CloseTraceOutput(std::FILE* output);

}  // namespace app
