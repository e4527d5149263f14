/*
 * Answers preference reads from a map in memory and mirrors changes to a SQLite table, one row per
 * key. A change goes into the map first, and the row is then written from what the map holds.
 * `unsaved_` keeps only the names of keys whose write failed, so a later try saves the newest
 * value, not the one that failed. Without a database, or when read-only, changes stay in the map
 * and `unsaved_` stays empty. The `Prefs` functions forward to one store that is opened on first
 * use and dropped by `Close`.
 */
#include "platform/engine/storage/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/SqliteFile.h"
#include "platform/engine/trace/Log.h"

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the storage class it
// was bound with (INTEGER, REAL or TEXT) and that class is the preference's type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The connection finalizes the three prepared statements when it is destroyed, so these raw
// pointers are valid only as long as it lives.
struct PrefStore::Database {
  std::unique_ptr<sqlite::Connection> connection;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;

  std::string Run(sqlite3_stmt* statement) const { return connection->Run(statement); }

  bool Load(Values& values, sqlite::Failure& failure) const {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(connection->Handle(), "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
      return connection->Fail(failure);
    }
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      // The byte count is asked for after the text, so it measures the UTF-8 form, and a key with
      // a zero byte inside keeps its full length.
      std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
      switch (sqlite3_column_type(select, 1)) {
        // A stored 3000000000 loads as 2147483647.
        case SQLITE_INTEGER:
          // another writer may have stored a wider integer: the nearest int, not its low 32 bits
          values.insert_or_assign(std::move(name), static_cast<int>(std::clamp<sqlite3_int64>(
                                                       sqlite3_column_int64(select, 1), INT_MIN, INT_MAX)));
          break;
        case SQLITE_FLOAT:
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
    // The loop also ends on an error; the rows read until then are dropped, because `Open` hands
    // over its local map only after a complete load.
    return rc == SQLITE_DONE || connection->Fail(failure);
  }

  // Opens, checks and reads the file into `values`; null (with `failure` filled and `values`
  // untouched) when it cannot be used.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, Values& values, sqlite::Failure& failure,
                                        sqlite::Access access) {
    auto database = std::make_unique<Database>();
    const bool write = access == sqlite::Access::Write;
    database->connection = write ? sqlite::Connection::Open(file, failure) : sqlite::Connection::OpenToRead(file, failure);
    sqlite::Connection* connection = database->connection.get();
    Values loaded;
    // Creating the table is a write, so it is skipped when only reading; a file without the table
    // then fails at the first `Prepare`. The null check must come first, since the rest uses the
    // connection.
    if (!connection || (write && !connection->Exec(kSchema, failure)) ||
        !connection->Prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", database->put, failure) ||
        !connection->Prepare("DELETE FROM prefs WHERE key = ?1", database->remove, failure) ||
        !connection->Prepare("DELETE FROM prefs", database->clear, failure) || !database->Load(loaded, failure)) {
      return nullptr;
    }
    values = std::move(loaded);
    return database;
  }
};

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::filesystem::path file, bool readOnly) : file_(std::move(file)), readOnly_(readOnly) {
  // `OpenOrSetAside` may call this up to three times: to write, to read, and to write again once a
  // damaged file is moved away. A failed call leaves `database_` null and `values_` untouched, so
  // if the last one fails the store simply lives in memory.
  auto open = [this](sqlite::Failure& failure, sqlite::Access access) {
    database_ = Database::Open(file_, values_, failure, access);
    return database_ != nullptr;
  };
  if (readOnly_) {
    // the caller has said why nothing is saved; a missing file is simply empty
    std::error_code error;
    sqlite::Failure failure;
    if (std::filesystem::exists(file_, error) && !open(failure, sqlite::Access::Read))
      Log::Alert("prefs: cannot read " + file_.string() + " (" + failure.what + ")");
    return;
  }
  // Only the read-only result needs a flag; when nothing could be opened, the null `database_`
  // already stops every write.
  readOnly_ = sqlite::OpenOrSetAside(file_, "prefs", "; keeping preferences in memory for this run", true, open) ==
              sqlite::Opened::ReadOnly;
}

PrefStore::~PrefStore() { Finish(); }

// Returns how many keys are still unsaved. `finished_` makes the last try happen once: after
// `Close` has called this, the destructor's call neither waits nor logs again. `database_` needs
// no check, because a key enters `unsaved_` for longer than a call only when there is a writable
// database.
std::size_t PrefStore::Finish() {
  if (finished_ || unsaved_.empty()) return unsaved_.size();
  finished_ = true;
  // no frame waits any more: give another process's lock a moment to pass
  database_->connection->WaitForLocks(sqlite::kExitWaitMilliseconds);
  // Stops at the first failure, so the error names one cause although several keys may be left.
  const std::string error = WriteUnsaved();
  if (unsaved_.empty()) return 0;
  constexpr std::size_t kKeysNamed = 8;
  std::string keys;
  std::size_t named = 0;
  for (const std::string& key : unsaved_) {
    // With 10 keys left, eight are named and " and 2 more" follows.
    if (named++ == kKeysNamed) break;
    keys += (keys.empty() ? "" : ", ") + Quoted(key);
  }
  if (unsaved_.size() > kKeysNamed) keys += " and " + std::to_string(unsaved_.size() - kKeysNamed) + " more";
  Log::Alert("prefs: " + std::to_string(unsaved_.size()) + " value(s) could not be saved to " + file_.string() + " (" +
             error + "): " + keys);
  return unsaved_.size();
}

// Null both for a missing key and for a value of another type, which is how the getters come to
// return their default in either case.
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

// Memory decides the action: a key missing from `values_` has its row removed, any other is
// inserted or replaced. That lets one list of names stand for failed saves and failed deletions
// alike.
std::string PrefStore::WriteThrough(const std::string& key) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    sqlite::BindText(database_->remove, 1, key);
    return database_->Run(database_->remove);
  }
  sqlite3_stmt* put = database_->put;
  sqlite::BindText(put, 1, key);
  if (const int* number = std::get_if<int>(&it->second)) {
    sqlite3_bind_int(put, 2, *number);
  } else if (const float* real = std::get_if<float>(&it->second)) {
    // Every finite float fits a double exactly, so loading gives back the same float.
    sqlite3_bind_double(put, 2, *real);
  } else {
    sqlite::BindText(put, 2, std::get<std::string>(it->second));
  }
  return database_->Run(put);
}

// Goes in key order and drops a name only after its write succeeded, so a failure leaves that key
// and all later ones waiting.
std::string PrefStore::WriteUnsaved() {
  while (!unsaved_.empty()) {
    if (std::string error = WriteThrough(*unsaved_.begin()); !error.empty()) return error;
    unsaved_.erase(unsaved_.begin());
  }
  return "";
}

// `failing_` marks a spell of failures: the first error logs the alert, further ones are silent,
// and the first success logs the recovery. Callers pass an empty error only when nothing is left
// in `unsaved_`, which the recovery line relies on.
void PrefStore::NoteOutcome(const std::string& error, std::string_view what) {
  if (error.empty()) {
    if (!failing_) return;
    failing_ = false;
    Log::Info("prefs: saving to " + file_.string() + " again; what waited is on disk");
    return;
  }
  // one line per spell of failures, not one per write: a full disk fails every write
  if (failing_) return;
  failing_ = true;
  Log::Alert("prefs: cannot " + std::string(what) + " in " + file_.string() + " (" + error +
             "); keeping it in memory and trying again until it can be saved");
}

void PrefStore::RetryUnsaved() {
  if (!database_ || readOnly_ || unsaved_.empty()) return;
  NoteOutcome(WriteUnsaved(), "save " + std::to_string(unsaved_.size()) + " value(s)");
}

bool PrefStore::IsSaving() const { return IsPersistent() && unsaved_.empty(); }

// The key counts as unsaved until its own write succeeds. Older failures are tried only after
// that, so a locked file costs one failed attempt per change, not one per waiting key.
void PrefStore::Store(const std::string& key, const char* action) {
  if (!database_ || readOnly_) return;
  unsaved_.insert(key);
  // this key first, so that the line names it; then the ones that failed before
  std::string error = WriteThrough(key);
  if (error.empty()) {
    unsaved_.erase(key);
    error = WriteUnsaved();
  }
  NoteOutcome(error, std::string(action) + " " + Quoted(key));
}

// The map must be updated before `Store`, which writes what it finds there.
void PrefStore::Put(std::string_view key, Value value) {
  const std::string name(key);
  values_.insert_or_assign(name, std::move(value));
  Store(name, "save");
}

void PrefStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefStore::DeleteKey(std::string_view key) {
  if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  Store(std::string(key), "delete");
}

// The names are noted before the map is emptied. If the single DELETE fails, each waits as a key
// without a value, so later tries remove the rows one by one; a key set again meanwhile is written
// with its new value instead.
void PrefStore::DeleteAll() {
  for (const auto& [key, value] : values_) unsaved_.insert(key);
  values_.clear();
  if (!database_ || readOnly_) {
    unsaved_.clear();
    return;
  }
  const std::string error = database_->Run(database_->clear);
  if (error.empty()) unsaved_.clear();
  NoteOutcome(error, "clear the preferences");
}

void PrefStore::Save() {
  if (!database_ || readOnly_) return;
  // Waiting values go first, so that the checkpoint can carry them too.
  RetryUnsaved();
  // A checkpoint syncs the log, copies it into the main file and syncs that.
  if (!database_->connection->Checkpoint()) {
    Log::Alert("prefs: cannot flush " + file_.string() + " (" + database_->connection->Message() + ")");
  }
}

bool PrefStore::IsPersistent() const { return database_ != nullptr && !readOnly_; }

namespace Prefs {

namespace {
std::unique_ptr<PrefStore>& Current() {
  static std::unique_ptr<PrefStore> store;
  return store;
}
}  // namespace

// The store is read-only when `HoldDataDirectory` returns false; this is decided anew at each
// opening.
PrefStore& Store() {
  auto& store = Current();
  if (!store) store = std::make_unique<PrefStore>(DataDirectory() / kFileName, !HoldDataDirectory());
  return *store;
}

// `Finish` is called before the reset because the destructor would discard the count.
std::size_t Close() {
  auto& store = Current();
  const std::size_t lost = store ? store->Finish() : 0;
  store.reset();
  return lost;
}

// Looks at `Current` rather than `Store`, so a retry never opens the file.
void RetryUnsaved() {
  if (auto& store = Current()) store->RetryUnsaved();
}

// Unlike the retry, this opens the store if needed.
bool IsSaving() { return Store().IsSaving(); }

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
