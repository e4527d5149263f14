/*
 * Keeps preferences in a map that answers the reads and in an SQLite file that each change is
 * written to straight away. Opening loads the file into the map; after that the reads no longer
 * touch the database. An unusable file is moved aside and replaced by an empty one; if that fails,
 * or another process has the file locked, the store works from the map alone. The Prefs functions
 * share one store, made on first use and dropped by Close.
 */
#include "platform/engine/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it
// was bound with (INTEGER, REAL or TEXT) and that class is the preference's type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Durability: WAL with synchronous=NORMAL. A commit is a write() of its WAL frames, done
// before sqlite3_step returns; from then on the data is in the kernel's page cache and
// reaches the disk even if the process is killed the next instant. What FULL adds is an
// fsync per commit, which only matters for a power cut and costs milliseconds on flash,
// far over a write's budget; Save() checkpoints with fsync for the moments that matter.
constexpr const char* kSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // The length is passed explicitly, so the text need not end in a zero, and SQLITE_TRANSIENT
  // makes SQLite copy it before the view can expire.
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status looks at the link itself, so a dangling symlink counts as existing and SetAside
  // will not rename over it.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Moves the file (and its write-ahead log, so that it is never replayed into the new file)
// to the first free `<file>.damaged-<n>`.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error) {
  std::filesystem::path aside;
  // A rename would replace an existing file, so an unused name is looked for first: with
  // `.damaged-1` taken, the second round settles on `.damaged-2`.
  for (int n = 1;; ++n) {
    aside = WithSuffix(file, ".damaged-" + std::to_string(n));
    if (!Exists(aside)) break;
  }
  std::filesystem::rename(file, aside, error);
  // If the main file cannot be moved, its log is left beside it, so the two stay together.
  if (error) return aside;
  const std::filesystem::path wal = WithSuffix(file, "-wal");
  std::error_code walError;
  if (Exists(wal)) {
    std::filesystem::rename(wal, WithSuffix(aside, "-wal"), walError);
    // A log that cannot be moved is deleted, because left in place it would carry the name SQLite
    // looks for beside the new database. Trouble with the log is not passed on to the caller.
    if (walError) std::filesystem::remove(wal, walError);
  }
  // SQLite rebuilds this shared-memory index from the log, so it need not be kept.
  std::filesystem::remove(WithSuffix(file, "-shm"), walError);
  return aside;
}

}  // namespace

// Owns the connection and the prepared write statements. The pointers start out null, so an
// instance abandoned halfway through Open can still be destroyed.
struct PrefStore::Database {
  sqlite3* db = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;

  struct Failure {
    std::string what;
    bool locked = false;  // another process holds the file: not damage
  };

  // Finalize and close both accept null. The statements go first, since sqlite3_close_v2 would
  // otherwise keep the connection alive until they were finalized.
  ~Database() {
    sqlite3_finalize(put);
    sqlite3_finalize(remove);
    sqlite3_finalize(clear);
    sqlite3_close_v2(db);
  }

  std::string Message() const { return sqlite3_errmsg(db); }

  // Runs a prepared statement with its bindings; returns the error message, empty on success.
  std::string Run(sqlite3_stmt* statement) const {
    const int rc = sqlite3_step(statement);
    // Read before the reset, because later calls on the connection can replace the message.
    std::string error = rc == SQLITE_DONE ? std::string() : Message();
    // Without the reset, the next bind on this statement would be refused. Resetting keeps the old
    // bindings, so they are cleared separately.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return error;
  }

  // Returns false in all cases, so callers can write `return Fail(failure)` or `ok ||
  // Fail(failure)`. Call it right after the failing step, as the code and message describe the
  // connection's latest call.
  bool Fail(Failure& failure, std::string what = {}) const {
    // The mask reduces an extended code to its primary one: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // which is SQLITE_BUSY.
    const int code = sqlite3_errcode(db) & 0xff;
    failure.locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    failure.what = what.empty() ? Message() : std::move(what);
    // for these the operating system's reason is the useful part
    if (const int error = sqlite3_system_errno(db); error != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR)) {
      failure.what += std::string(": ") + std::strerror(error);
    }
    return false;
  }

  // Reads the first row only: quick_check answers with a single "ok" when it finds nothing wrong,
  // and otherwise with descriptions of the problems.
  bool Check(Failure& failure) const {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return Fail(failure);
    const int rc = sqlite3_step(check);
    const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    // Copied before the finalize, which frees the column's text.
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Fail(failure);
    if (result == "ok") return true;
    std::replace(result.begin(), result.end(), '\n', ' ');  // the report is one line
    return Fail(failure, "failed its check: " + result);
  }

  bool Load(Values& values, Failure& failure) const {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
      return Fail(failure);
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      // The length is asked for after the text, because fetching the text may convert the value.
      // Using it keeps a key with a zero byte inside whole.
      std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: values.insert_or_assign(std::move(name), sqlite3_column_int(select, 1)); break;
        case SQLITE_FLOAT:
          // Put widened the float to a double, which is exact, so 0.1f comes back as the same
          // float.
          values.insert_or_assign(std::move(name), static_cast<float>(sqlite3_column_double(select, 1)));
          break;
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
          values.insert_or_assign(std::move(name), text ? std::string(text, static_cast<std::size_t>(
                                                                            sqlite3_column_bytes(select, 1)))
                                                        : std::string());
          break;
        }
        default: break;  // not written by us
      }
    }
    sqlite3_finalize(select);
    // The loop ends on any code other than a row, and only SQLITE_DONE means that the whole table
    // was read.
    return rc == SQLITE_DONE || Fail(failure);
  }

  // Opens, checks and reads the file into `values`; null (with `failure` filled and `values`
  // untouched) when it cannot be used.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, Values& values, Failure& failure) {
    auto database = std::make_unique<Database>();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Handed over before rc is examined: a failed open usually still yields a handle, which has to
    // be closed and which holds the error message.
    database->db = db;
    if (rc != SQLITE_OK) {
      if (db) {
        database->Fail(failure);
      } else {
        failure.what = sqlite3_errstr(rc);
      }
      return nullptr;
    }
    // For a write-protected file SQLite falls back to read-only access and reports success, so
    // this has to be asked separately.
    if (sqlite3_db_readonly(db, "main") == 1) {
      failure.what = "it can only be read, not written";
      return nullptr;
    }
    // Set before the first statement, so a lock that another process holds briefly is waited out
    // for up to 1000 ms before it counts as a failure.
    sqlite3_busy_timeout(db, 1000);
    const auto exec = [&](const char* sql) {
      return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || database->Fail(failure);
    };
    Values loaded;
    // The order matters: the check comes before the schema, so a file that fails it is not given a
    // table, and the table must exist before statements that name it can be prepared. The chain
    // stops at the first failure, whose reason is then in `failure`.
    if (!exec(kSettings) || !database->Check(failure) || !exec(kSchema) ||
        !database->Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", database->put, failure) ||
        !database->Prepare("DELETE FROM prefs WHERE key = ?1", database->remove, failure) ||
        !database->Prepare("DELETE FROM prefs", database->clear, failure) || !database->Load(loaded, failure)) {
      return nullptr;
    }
    values = std::move(loaded);
    return database;
  }

  bool Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) const {
    return sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK || Fail(failure);
  }
};

// With no database behind it, such a store keeps its values in memory only.
PrefStore::PrefStore() = default;

// Ends in one of three states: the file opened as it was, a new file opened after the old one was
// moved aside, or no database and an empty map. The first logs nothing, the other two log one
// error line.
PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
  const std::string where = file_.string();
  const std::string inMemory = "; keeping preferences in memory for this run";
  Database::Failure failure;
  database_ = Database::Open(file_, values_, failure);
  if (database_) return;
  // Gives a plainer reason than SQLite's. A directory is then moved aside just like a damaged
  // file.
  if (std::error_code error; std::filesystem::is_directory(file_, error)) failure.what = "a directory is in its place";
  // A locked file is in use, so moving it would pull it from under the other process. If nothing
  // exists at the path, there is nothing to move, for example when the file could not be created.
  if (failure.locked || !Exists(file_)) {
    Log::Error("prefs: cannot open " + where + " (" + failure.what + ")" + inMemory);
    return;
  }
  const std::string unusable = "prefs: " + where + " is unusable (" + failure.what + ")";
  std::error_code error;
  const std::filesystem::path aside = SetAside(file_, error);
  if (error) {
    Log::Error(unusable + " and cannot be moved aside (" + error.message() + ")" + inMemory);
    return;
  }
  // The old file is gone from this path, so SQLite creates a new one. The second Failure lets the
  // log line give both reasons.
  Database::Failure again;
  database_ = Database::Open(file_, values_, again);
  if (!database_) {
    Log::Error(unusable + "; kept it as " + aside.string() + ", but cannot create a new one (" + again.what + ")" +
               inMemory);
    return;
  }
  Log::Error(unusable + "; kept it as " + aside.string() + " and started empty");
}

// Defined here because destroying database_ needs Database to be a complete type.
PrefStore::~PrefStore() = default;

// Null for a missing key and also for one held with another type: after SetInt("a", 3),
// GetFloat("a", 1.0f) gives 1.0f, as nothing is converted.
template <typename T>
const T* PrefStore::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

// The database is written first, because the value is then moved into the map. If the write fails,
// the map takes the value all the same, so this run sees it although the file does not hold it.
void PrefStore::Put(std::string_view key, Value value) {
  if (database_) {
    sqlite3_stmt* put = database_->put;
    BindText(put, 1, key);
    if (const int* number = std::get_if<int>(&value)) {
      sqlite3_bind_int(put, 2, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
      sqlite3_bind_double(put, 2, *real);
    } else {
      BindText(put, 2, std::get<std::string>(value));
    }
    if (const std::string error = database_->Run(put); !error.empty()) {
      Log::Error("prefs: cannot save " + Quoted(key) + " to " + file_.string() + " (" + error + ")");
    }
  }
  values_.insert_or_assign(std::string(key), std::move(value));
}

void PrefStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// A key that is not there is no error, since a DELETE that matches no row finishes normally. After
// a failed delete the key is gone from the map but stays in the file.
void PrefStore::DeleteKey(std::string_view key) {
  if (database_) {
    BindText(database_->remove, 1, key);
    if (const std::string error = database_->Run(database_->remove); !error.empty()) {
      Log::Error("prefs: cannot delete " + Quoted(key) + " from " + file_.string() + " (" + error + ")");
    }
  }
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PrefStore::DeleteAll() {
  if (database_) {
    if (const std::string error = database_->Run(database_->clear); !error.empty()) {
      Log::Error("prefs: cannot clear " + file_.string() + " (" + error + ")");
    }
  }
  values_.clear();
}

// Does nothing for a store in memory. Passive mode does not wait for other connections, so it
// copies as much of the log as it can at that moment.
void PrefStore::Save() {
  if (!database_) return;
  // A checkpoint syncs the log, copies it into the main file and syncs that.
  if (sqlite3_wal_checkpoint_v2(database_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("prefs: cannot flush " + file_.string() + " (" + database_->Message() + ")");
  }
}

bool PrefStore::IsPersistent() const { return database_ != nullptr; }

namespace Prefs {

namespace {
// A function-local static is built on first use, so it works whatever the order of static
// initialisation. The pointer is returned by reference so that Store can fill it and Close can
// empty it.
std::unique_ptr<PrefStore>& Current() {
  static std::unique_ptr<PrefStore> store;
  return store;
}
}  // namespace

// The first call opens the file and fixes its directory, so SetDataDirectory has an effect only
// before that call or after a Close.
PrefStore& Store() {
  auto& store = Current();
  if (!store) store = std::make_unique<PrefStore>(DataDirectory() / kFileName);
  return *store;
}

// Closes the database with the store, so references obtained from Store become invalid. The next
// Prefs call opens the file again.
void Close() { Current().reset(); }

int GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
void Save() { Store().Save(); }

}  // namespace Prefs

}  // namespace engine
