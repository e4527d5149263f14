#pragma once
// The analytics event log: rows {time, service, name, params JSON} in
// `DataDirectory()/events.sqlite3`, one per event the analytics services receive.
//
// Appends are queued in memory and written in one transaction at the end of the frame:
// once a frame has ended its events survive a killed process. A damaged file is set
// aside like the preference store's (one error line); if no file can be used, events are
// kept for nothing but the trace for the rest of the run (again one error line).
// Main thread only.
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

class EventStore : public WorldService {
 public:
  static constexpr const char* kFileName = "events.sqlite3";

  /// Opens `DataDirectory()/events.sqlite3` and flushes at the end of every frame of `world`.
  explicit EventStore(World& world);
  /// Flushes what is queued.
  ~EventStore() override;

  void Append(std::string_view service, std::string_view name, const Json& params);
  /// Writes the queued rows in one transaction (the end-of-frame hook does this).
  void Flush();
  std::size_t QueuedCount() const { return queued_.size(); }
  /// False when the store fell back to keeping nothing.
  bool IsPersistent() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Database;
  World& world_;
  std::filesystem::path file_;
  std::unique_ptr<Database> database_;
  std::vector<EventRow> queued_;
};

/// The last `count` events of an event file, oldest first. False with `error` set when the
/// file cannot be read (a missing file is no error: no events).
bool ReadLastEvents(const std::filesystem::path& file, std::size_t count, std::vector<EventRow>& rows, std::string& error);

}  // namespace engine
