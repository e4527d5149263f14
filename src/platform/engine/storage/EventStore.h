#pragma once
// The analytics event log: rows {time, service, name, params JSON} in
// `DataDirectory()/events.sqlite3`, one per event the analytics services receive.
//
// An append is committed before it returns, so an event the caller was told is saved
// survives a killed process. When the file takes no write (another process holds it locked,
// the disk is full) the row waits in memory, with earlier waiting ones, and is tried again
// at the end of later frames, never waiting for the lock. The log keeps a window of the
// newest rows, the oldest going first. A damaged file is set aside like the preference
// store's (one error line); if no file can be used, events are kept for nothing but the
// trace for the rest of the run (again one error line). Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/Json.h"
#include "platform/engine/objects/World.h"

namespace engine {

struct EventRow {
  std::int64_t id = 0;
  double time = 0.0;  // UTC seconds from the world's clock
  std::string service;
  std::string name;
  std::string params;  // JSON text
};

/// What became of an appended event.
enum class EventSaved { Committed, Queued, NotKept };

class EventStore : public WorldService {
 public:
  static constexpr const char* kFileName = "events.sqlite3";
  /// Rows the log keeps unless told otherwise.
  static constexpr std::size_t kDefaultWindow = 10000;
  /// Rows that may wait in memory for a file that takes no writes; beyond, the oldest go.
  static constexpr std::size_t kMaxQueued = 10000;

  /// Opens `DataDirectory()/events.sqlite3`; waiting rows are tried again at the end of frames.
  explicit EventStore(World& world);
  /// Calls `Finish`.
  ~EventStore() override;
  /// The last try for what waits, given a moment for a lock to pass: one error line for what is
  /// still not saved. True when everything is saved.
  bool Finish();

  EventSaved Append(std::string_view service, std::string_view name, const Json& params);
  /// Tries the waiting rows again now, in one transaction. True when none waits any more.
  bool Flush();
  std::size_t QueuedCount() const { return queued_.size(); }
  /// The newest `rows` are kept (at least 1); older ones are removed as new ones come.
  void SetWindow(std::size_t rows);
  std::size_t Window() const { return window_; }
  /// False when the store fell back to keeping nothing.
  bool IsPersistent() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Database;
  void NoteOutcome(const std::string& error);

  World& world_;
  std::filesystem::path file_;
  std::unique_ptr<Database> database_;
  std::vector<EventRow> queued_;
  std::size_t window_ = kDefaultWindow;
  std::size_t droppedFromQueue_ = 0;
  double nextRetry_ = 0.0;  // real seconds since start
  bool failing_ = false;
  bool finished_ = false;
};

/// The last `count` events of an event file, oldest first. False with `error` set when the
/// file cannot be read (a missing file is no error: no events).
bool ReadLastEvents(const std::filesystem::path& file, std::size_t count, std::vector<EventRow>& rows, std::string& error);

}  // namespace engine
