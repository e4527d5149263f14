/*
 * Stores analytics events in an SQLite table that is cut back to the newest rows on every write.
 * An appended event goes into an in-memory queue and is written at once if nothing else waits.
 * After a failed write the queue stays, an end-of-frame hook retries it, and Finish makes one last
 * attempt at shutdown. Without an open database nothing is ever queued, so a non-empty queue
 * implies a usable connection. ReadLastEvents stands apart and reads a file through its own
 * connection.
 */
#include "platform/engine/storage/EventStore.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/engine/content/Content.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/SqliteFile.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, time REAL NOT NULL, service TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT NOT NULL)";

}  // namespace

struct EventStore::Database {
  std::unique_ptr<sqlite::Connection> connection;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* trim = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  static std::unique_ptr<Database> Open(const std::filesystem::path& file, sqlite::Failure& failure) {
    auto database = std::make_unique<Database>();
    database->connection = sqlite::Connection::Open(file, failure);
    sqlite::Connection* connection = database->connection.get();
    // The table must exist before the later statements are prepared, because SQLite resolves table
    // names while preparing. The first step that fails ends the chain.
    if (!connection || !connection->Exec(kSchema, failure) ||
        !connection->Prepare("BEGIN IMMEDIATE", database->begin, failure) ||
        !connection->Prepare("INSERT INTO events (time, service, name, params) VALUES (?1, ?2, ?3, ?4)",
                             database->insert, failure) ||
        !connection->Prepare("DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1", database->trim,
                             failure) ||
        !connection->Prepare("COMMIT", database->commit, failure) ||
        !connection->Prepare("ROLLBACK", database->rollback, failure)) {
      return nullptr;
    }
    return database;
  }

  // One transaction for all the rows, keeping the newest `window`; the error message, "" on success.
  std::string Write(const std::vector<EventRow>& rows, std::size_t window) const {
    // BEGIN IMMEDIATE takes the write lock up front, so a competing writer shows here, before any
    // row is inserted and with nothing to roll back.
    if (std::string error = connection->Run(begin); !error.empty()) return error;
    // Returns the error that caused the rollback, not the rollback's own result. Without the
    // rollback the transaction could stay open and the next BEGIN would fail.
    const auto undo = [this](std::string error) {
      connection->Run(rollback);
      return error;
    };
    for (const EventRow& row : rows) {
      sqlite3_bind_double(insert, 1, row.time);
      sqlite::BindText(insert, 2, row.service);
      sqlite::BindText(insert, 3, row.name);
      sqlite::BindText(insert, 4, row.params);
      if (std::string error = connection->Run(insert); !error.empty()) return undo(error);
    }
    // Trimming goes by id, not by row count: with ids up to 1005 and a window of 1000, ids 1 to 5
    // go and 6 to 1005 stay.
    sqlite3_bind_int64(trim, 1, static_cast<sqlite3_int64>(window));
    if (std::string error = connection->Run(trim); !error.empty()) return undo(error);
    if (std::string error = connection->Run(commit); !error.empty()) return undo(error);
    return "";
  }
};

namespace {
// content/config/storage.json: {"eventLogRows": N}, how many of the newest events the log keeps
constexpr const char* kSettingsFile = "storage.json";

// A missing file quietly means the default window; a value of the wrong type or range also gives
// the default, but is reported.
std::size_t ReadWindow(ContentReport& report) {
  const auto path = ContentDirectory() / "config" / kSettingsFile;
  Json json;
  std::error_code missing;
  if (!std::filesystem::exists(path, missing) || !ReadJsonFile(path, json, report)) return EventStore::kDefaultWindow;
  const Json* rows = json.is_object() && json.contains("eventLogRows") ? &json["eventLogRows"] : nullptr;
  if (!rows || !rows->is_number_integer() || rows->get<std::int64_t>() < 1 || rows->get<std::int64_t>() > 10000000) {
    report.Add(path.string(), "/eventLogRows", "expected the number of events the log keeps (1 to 10000000)");
    return EventStore::kDefaultWindow;
  }
  return rows->get<std::size_t>();
}

// Runs the same reading for its report alone; the window it returns is dropped.
const SettingsCheck kStorageCheck{kSettingsFile, [](ContentReport& report) { ReadWindow(report); }};

// how often waiting rows are tried again, in real seconds: a failed try costs next to nothing,
// but a full disk is not going to empty itself within a frame
constexpr double kRetrySeconds = 0.25;
}  // namespace

EventStore::EventStore(World& world) : world_(world), file_(DataDirectory() / kFileName) {
  ContentReport report;
  window_ = ReadWindow(report);
  report.LogAll();
  // another process of the game owns the folder (it said so): events go only to the trace
  if (HoldDataDirectory())
    sqlite::OpenOrSetAside(file_, "events", "; analytics events go only to the trace for this run", false,
                           [this](sqlite::Failure& failure, sqlite::Access) {
                             database_ = Database::Open(file_, failure);
                             return database_ != nullptr;
                           });
  world.AddEndOfFrameHook([this] {
    // The next time is set before the attempt, so a try at 10.0 s that fails is repeated at the
    // first frame end from 10.25 s on.
    if (queued_.empty() || world_.Time().realSinceStart < nextRetry_) return;
    nextRetry_ = world_.Time().realSinceStart + kRetrySeconds;
    Flush();
  });
}

EventStore::~EventStore() { Finish(); }

// True means nothing is left waiting. Once a final attempt has failed, a further call, such as the
// destructor's, returns false without waiting or logging again.
bool EventStore::Finish() {
  if (queued_.empty()) return true;
  if (finished_) return false;
  finished_ = true;
  // no frame waits any more: give another process's lock a moment to pass
  database_->connection->WaitForLocks(sqlite::kExitWaitMilliseconds);
  if (Flush()) return true;
  Log::Alert("events: " + std::to_string(queued_.size()) + " event(s) could not be saved to " + file_.string());
  return false;
}

bool EventStore::IsPersistent() const { return database_ != nullptr; }

// At least 1, since a window of 0 would make the trim delete the rows just inserted.
void EventStore::SetWindow(std::size_t rows) { window_ = std::max<std::size_t>(rows, 1); }

EventSaved EventStore::Append(std::string_view service, std::string_view name, const Json& params) {
  if (!database_) return EventSaved::NotKept;
  // At the limit the oldest event makes room, so the queue never grows past kMaxQueued; the loss
  // is counted here and logged by the next write attempt.
  if (queued_.size() == kMaxQueued) {
    queued_.erase(queued_.begin());
    ++droppedFromQueue_;
  }
  // The id 0 is never written, as SQLite assigns the real one. The time is taken now, so a delayed
  // row keeps its own moment. Invalid UTF-8 in the parameters is replaced instead of throwing.
  queued_.push_back({0, world_.GetClock().UtcSeconds(), std::string(service), std::string(name),
                     params.dump(-1, ' ', false, Json::error_handler_t::replace)});
  // behind rows that wait, this one waits too: the log stays in order
  if (queued_.size() > 1) return EventSaved::Queued;
  return Flush() ? EventSaved::Committed : EventSaved::Queued;
}

// The write is all or nothing, so the queue is cleared only after a commit and a retry cannot
// store a row twice.
bool EventStore::Flush() {
  if (queued_.empty() || !database_) return true;
  const std::string error = database_->Write(queued_, window_);
  const std::size_t written = error.empty() ? queued_.size() : 0;
  if (error.empty()) queued_.clear();
  NoteOutcome(error);
  if (written > 1) Log::Info("events: " + std::to_string(written) + " waiting event(s) saved");
  return error.empty();
}

void EventStore::NoteOutcome(const std::string& error) {
  // Comes before the early returns below, so losses are logged even in the middle of a spell of
  // failures.
  if (droppedFromQueue_ > 0) {
    Log::Alert("events: " + std::to_string(droppedFromQueue_) + " waiting event(s) dropped, the oldest first: " +
               file_.string() + " took no writes for too long");
    droppedFromQueue_ = 0;
  }
  if (error.empty()) {
    if (failing_) Log::Info("events: saving to " + file_.string() + " again");
    failing_ = false;
    return;
  }
  // one line per spell of failures, not one per event
  if (failing_) return;
  failing_ = true;
  Log::Alert("events: cannot save to " + file_.string() + " (" + error +
             "); keeping the events in memory and trying again");
}

// A file that does not exist counts as an empty log, not an error.
bool ReadLastEvents(const std::filesystem::path& file, std::size_t count, std::vector<EventRow>& rows,
                    std::string& error) {
  rows.clear();
  std::error_code exists;
  if (!std::filesystem::exists(file, exists)) return true;
  sqlite::Failure failure;
  const std::unique_ptr<sqlite::Connection> connection = sqlite::Connection::OpenToRead(file, failure);
  sqlite3_stmt* select = nullptr;
  // The inner query picks the newest rows, the outer one restores their order: with ids 1 to 10
  // and a count of 3 it yields 8, 9, 10.
  if (!connection || !connection->Prepare("SELECT id, time, service, name, params FROM "
                                          "(SELECT * FROM events ORDER BY id DESC LIMIT ?1) ORDER BY id",
                                          select, failure)) {
    error = failure.what;
    return false;
  }
  sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(count));
  auto text = [&](int column) {
    // The text is fetched before its byte count, so the count matches the UTF-8 form; a NULL
    // column becomes an empty string.
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
    return std::string(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
  };
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_double(select, 1), text(2), text(3), text(4)});
  }
  // Any other code means the reading broke off; rows then still holds what was read before the
  // error.
  if (rc == SQLITE_DONE) return true;
  error = connection->Message();
  return false;
}

}  // namespace engine
