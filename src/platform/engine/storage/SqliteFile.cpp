#include "platform/engine/storage/SqliteFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/engine/trace/Log.h"

namespace engine::sqlite {

namespace {

// Durability: WAL with synchronous=NORMAL. A commit is a write() of its WAL frames, done
// before sqlite3_step returns; from then on the data is in the kernel's page cache and
// reaches the disk even if the process is killed the next instant. What FULL adds is an
// fsync per commit, which only matters for a power cut and costs milliseconds on flash,
// far over a write's budget; Checkpoint() syncs for the moments that matter.
// The log is copied into the file every 200 pages and then cut back to 1 MiB, so that it
// stays small over a long play.
constexpr const char* kSettings =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=200; "
    "PRAGMA journal_size_limit=1048576;";

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Moves the file (and its write-ahead log, so that it is never replayed into the new file)
// to the first free `<file>.damaged-<n>`.
std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error) {
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = WithSuffix(file, ".damaged-" + std::to_string(n));
    if (!Exists(aside)) break;
  }
  std::filesystem::rename(file, aside, error);
  if (error) return aside;
  const std::filesystem::path wal = WithSuffix(file, "-wal");
  std::error_code walError;
  if (Exists(wal)) {
    std::filesystem::rename(wal, WithSuffix(aside, "-wal"), walError);
    if (walError) std::filesystem::remove(wal, walError);
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), walError);
  return aside;
}

// The file and the logs SQLite creates beside it (which take the file's mode) are the
// player's alone: analytics and progress are nobody else's to read.
void KeepPrivate(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;  // SQLite's own open says what is wrong
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) (void)::fchmod(fd, 0600);
  ::close(fd);
  for (const char* suffix : {"-wal", "-shm"}) (void)::chmod(WithSuffix(file, suffix).c_str(), 0600);
}

// SQLite's reason for a file it cannot open is the last system call's, often a retry's
// "No such file or directory" where the first attempt met a permission: ask the system.
std::string WhyNotOpened(const std::filesystem::path& file, const std::string& sqliteReason) {
  if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), R_OK | W_OK) != 0)
    return std::string("the file cannot be read and written: ") + std::strerror(errno);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::access(folder.c_str(), F_OK) != 0) return "the folder " + folder.string() + ": " + std::strerror(errno);
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
  return sqliteReason;
}

}  // namespace

Connection::~Connection() {
  for (sqlite3_stmt* statement : statements_) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

std::string Connection::Message() const { return sqlite3_errmsg(db_); }

bool Connection::Fail(Failure& failure, std::string what) const {
  const int code = sqlite3_errcode(db_) & 0xff;
  failure.locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
  failure.damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
  failure.what = what.empty() ? Message() : std::move(what);
  // for these the operating system's reason is the useful part
  if (const int error = sqlite3_system_errno(db_); error != 0 && (code == SQLITE_CANTOPEN || code == SQLITE_IOERR)) {
    failure.what += std::string(": ") + std::strerror(error);
  }
  return false;
}

bool Connection::Exec(const char* sql, Failure& failure) const {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(failure);
}

bool Connection::Prepare(const char* sql, sqlite3_stmt*& statement, Failure& failure) {
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return Fail(failure);
  statements_.push_back(statement);
  return true;
}

std::string Connection::Run(sqlite3_stmt* statement) const {
  const int rc = sqlite3_step(statement);
  std::string error = rc == SQLITE_DONE ? std::string() : Message();
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

bool Connection::Check(Failure& failure) const {
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return Fail(failure);
  const int rc = sqlite3_step(check);
  const auto* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
  std::string result = text ? reinterpret_cast<const char*>(text) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail(failure);
  if (result == "ok") return true;
  std::replace(result.begin(), result.end(), '\n', ' ');  // the report is one line
  Fail(failure, "failed its check: " + result);
  failure.damaged = true;
  return false;
}

bool Connection::Checkpoint() const {
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

std::unique_ptr<Connection> Connection::Open(const std::filesystem::path& file, Failure& failure) {
  KeepPrivate(file);
  std::unique_ptr<Connection> connection(new Connection());
  const int rc = sqlite3_open_v2(file.c_str(), &connection->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    if (connection->db_) connection->Fail(failure);
    else failure.what = sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_CANTOPEN) failure.what = WhyNotOpened(file, failure.what);
    return nullptr;
  }
  if (sqlite3_db_readonly(connection->db_, "main") == 1) {
    failure.what = "it can only be read, not written";
    return nullptr;
  }
  if (!connection->Exec(kSettings, failure) || !connection->Check(failure)) return nullptr;
  return connection;
}

void Connection::WaitForLocks(int milliseconds) const { sqlite3_busy_timeout(db_, milliseconds); }

std::unique_ptr<Connection> Connection::OpenToRead(const std::filesystem::path& file, Failure& failure) {
  // A log-mode file in a folder we cannot write has no shared-memory index to read through;
  // "immutable" reads the main file as it is, which is what such a file offers.
  for (const std::string& name : {file.string(), "file:" + file.string() + "?immutable=1"}) {
    std::unique_ptr<Connection> connection(new Connection());
    const int rc = sqlite3_open_v2(name.c_str(), &connection->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      if (connection->db_) connection->Fail(failure);
      else failure.what = sqlite3_errstr(rc);
      continue;
    }
    if (connection->Check(failure)) return connection;
    if (failure.damaged) return nullptr;
  }
  if (::access(file.c_str(), R_OK) != 0) failure.what = std::string("the file cannot be read: ") + std::strerror(errno);
  return nullptr;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

Opened OpenOrSetAside(const std::filesystem::path& file, std::string_view label, std::string_view fallback,
                      bool canReadOnly, const std::function<bool(Failure&, Access)>& open) {
  const std::string where = file.string();
  const std::string prefix = std::string(label) + ": ";
  Failure failure;
  if (open(failure, Access::Write)) return Opened::Writable;
  if (std::error_code error; std::filesystem::is_directory(file, error)) {
    failure.what = "a directory is in its place";
    failure.damaged = true;
  }
  if (failure.locked || !Exists(file)) {
    Log::Alert(prefix + "cannot open " + where + " (" + failure.what + ")" + std::string(fallback));
    return Opened::None;
  }
  if (!failure.damaged) {
    // intact as far as we know, only not writable: read what it holds and leave it where it is
    Failure reading;
    if (canReadOnly && open(reading, Access::Read)) {
      Log::Alert(prefix + "cannot write " + where + " (" + failure.what +
                 "); using what it holds, but nothing is saved this run");
      return Opened::ReadOnly;
    }
    if (!reading.damaged) {
      Log::Alert(prefix + "cannot open " + where + " (" + failure.what + ")" + std::string(fallback));
      return Opened::None;
    }
    failure = reading;
  }
  const std::string unusable = prefix + where + " is unusable (" + failure.what + ")";
  std::error_code error;
  const std::filesystem::path aside = SetAside(file, error);
  if (error) {
    Log::Alert(unusable + " and cannot be moved aside (" + error.message() + ")" + std::string(fallback));
    return Opened::None;
  }
  Failure again;
  if (!open(again, Access::Write)) {
    Log::Alert(unusable + "; kept it as " + aside.string() + ", but cannot create a new one (" + again.what + ")" +
               std::string(fallback));
    return Opened::None;
  }
  Log::Alert(unusable + "; kept it as " + aside.string() + " and started empty");
  return Opened::Writable;
}

}  // namespace engine::sqlite
