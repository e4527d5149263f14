#include "platform/engine/storage/EventStore.h"

#include <sqlite3.h>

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
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;

  static std::unique_ptr<Database> Open(const std::filesystem::path& file, sqlite::Failure& failure) {
    auto database = std::make_unique<Database>();
    database->connection = sqlite::Connection::Open(file, failure);
    sqlite::Connection* connection = database->connection.get();
    if (!connection || !connection->Exec(kSchema, failure) ||
        !connection->Prepare("BEGIN", database->begin, failure) ||
        !connection->Prepare("INSERT INTO events (time, service, name, params) VALUES (?1, ?2, ?3, ?4)",
                             database->insert, failure) ||
        !connection->Prepare("COMMIT", database->commit, failure) ||
        !connection->Prepare("ROLLBACK", database->rollback, failure)) {
      return nullptr;
    }
    return database;
  }

  // One transaction for all the rows; the error message, "" on success.
  std::string Write(const std::vector<EventRow>& rows) const {
    if (std::string error = connection->Run(begin); !error.empty()) return error;
    for (const EventRow& row : rows) {
      sqlite3_bind_double(insert, 1, row.time);
      sqlite::BindText(insert, 2, row.service);
      sqlite::BindText(insert, 3, row.name);
      sqlite::BindText(insert, 4, row.params);
      if (std::string error = connection->Run(insert); !error.empty()) {
        connection->Run(rollback);
        return error;
      }
    }
    return connection->Run(commit);
  }
};

EventStore::EventStore(World& world) : world_(world), file_(DataDirectory() / kFileName) {
  // another process of the game owns the folder (it said so): events go only to the trace
  if (HoldDataDirectory())
    sqlite::OpenOrSetAside(file_, "events", "; analytics events go only to the trace for this run", false,
                         [this](sqlite::Failure& failure, sqlite::Access) {
                           database_ = Database::Open(file_, failure);
                           return database_ != nullptr;
                         });
  world.AddEndOfFrameHook([this] { Flush(); });
}

EventStore::~EventStore() { Flush(); }

bool EventStore::IsPersistent() const { return database_ != nullptr; }

void EventStore::Append(std::string_view service, std::string_view name, const Json& params) {
  if (!database_) return;
  queued_.push_back({0, world_.GetClock().UtcSeconds(), std::string(service), std::string(name), params.dump()});
}

void EventStore::Flush() {
  if (queued_.empty() || !database_) return;
  if (const std::string error = database_->Write(queued_); !error.empty()) {
    Log::Alert("events: cannot save " + std::to_string(queued_.size()) + " events to " + file_.string() + " (" +
               error + ")");
  }
  queued_.clear();
}

bool ReadLastEvents(const std::filesystem::path& file, std::size_t count, std::vector<EventRow>& rows,
                    std::string& error) {
  rows.clear();
  std::error_code exists;
  if (!std::filesystem::exists(file, exists)) return true;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT id, time, service, name, params FROM "
                              "(SELECT * FROM events ORDER BY id DESC LIMIT ?1) ORDER BY id",
                              -1, &select, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(count));
    auto text = [&](int column) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, column));
      return std::string(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(select, column)));
    };
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_double(select, 1), text(2), text(3), text(4)});
    }
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_finalize(select);
  sqlite3_close_v2(db);
  return ok;
}

}  // namespace engine
