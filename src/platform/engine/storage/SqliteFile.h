#pragma once
// Engine-internal (include from engine .cpp files only): how our stores open an SQLite
// file. Write-ahead log with synchronous=NORMAL, a quick check on open, prepared
// statements, files only the player can read, no waiting on another process's lock, and a
// damaged file set aside as `<file>.damaged-<n>` with one error line.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

/// How long the last try to save at exit waits for another process's lock.
inline constexpr int kExitWaitMilliseconds = 500;

struct Failure {
  std::string what;
  bool locked = false;   // another process holds the file: not damage
  bool damaged = false;  // the bytes are not a sound database (only this is set aside)
};

class Connection {
 public:
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Opens `file` for writing (creating it), sets the journal up and checks it; null with
  /// `failure` filled when it cannot be used.
  static std::unique_ptr<Connection> Open(const std::filesystem::path& file, Failure& failure);
  /// Opens an existing `file` only to read it, and checks it.
  static std::unique_ptr<Connection> OpenToRead(const std::filesystem::path& file, Failure& failure);

  sqlite3* Handle() const { return db_; }
  bool Exec(const char* sql, Failure& failure) const;
  /// The statement lives as long as the connection.
  bool Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure);
  /// Steps to completion, then resets and clears the bindings; the error message, "" on success.
  std::string Run(sqlite3_stmt* statement) const;
  std::string Message() const;
  /// Fills `failure` from the connection's last error (or `what`); always false.
  bool Fail(Failure& failure, std::string what = {}) const;
  /// How long a statement waits for another process's lock; 0 (the default) fails at once
  /// with "database is locked", so that no frame waits on a disk.
  void WaitForLocks(int milliseconds) const;
  /// Syncs the log into the main file (for moments when a power cut must lose nothing).
  bool Checkpoint() const;

 private:
  Connection() = default;
  bool Check(Failure& failure) const;

  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};

/// Binds text (an empty view binds "", never NULL).
int BindText(sqlite3_stmt* statement, int index, std::string_view text);

enum class Access { Write, Read };
enum class Opened { Writable, ReadOnly, None };

/// Runs `open(failure, Access::Write)`, which tries to open `file`. When the file exists but
/// cannot be written (a read-only file or folder, another owner), `open(failure, Access::Read)`
/// is tried when `canReadOnly`, and its values serve the run. Only a file that is damaged
/// is moved (with its log) aside to the first free `<file>.damaged-<n>`, and `open` runs once
/// more. Any failure is one error line starting with `label`; `fallback` ends it when no file
/// could be used.
Opened OpenOrSetAside(const std::filesystem::path& file, std::string_view label, std::string_view fallback,
                      bool canReadOnly, const std::function<bool(Failure&, Access)>& open);

}  // namespace engine::sqlite
