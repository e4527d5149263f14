#pragma once
// The preference store: small typed values (int, float, string) under string keys, kept
// in a file in the data directory. Every write the file takes is on disk when the setter
// returns, so a killed process loses nothing it was told was saved; one the file refuses
// waits in memory and says so (`IsSaving`).
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One preference file, read whole into memory when opened; reads never touch the disk.
/// Opening never fails: a damaged file is reported with one error line, kept aside as
/// `<file>.damaged-<n>` and replaced by an empty store; an intact file that cannot be
/// written (read-only, another owner, another process of the game on the same data folder)
/// is read and left as it is, and the run saves nothing (one error line); if no file can be
/// used at all the store lives in memory for the rest of the run (again one error line).
/// A write never waits for another process's lock: one that fails (the file is locked, the
/// disk full) keeps its value in memory, says so in one error line for the whole spell of
/// failures, and is tried again at the next write, by `RetryUnsaved` (the frame loop calls it)
/// and when the store closes, which waits a moment for a lock to pass. Main thread only.
class PrefStore {
 public:
  /// A store that keeps nothing on disk.
  PrefStore();
  /// With `readOnly` the file is only read (the data folder belongs to another process).
  explicit PrefStore(std::filesystem::path file, bool readOnly = false);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// A key holding a value of another type reads as absent (the default is returned). An
  /// integer stored beyond the range of int reads as the nearer limit.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Replaces the key's value (of any type). A failed disk write logs one error line; the
  /// value is still kept for this run.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Writes already survive a killed process; this also makes them survive a power cut.
  void Save();

  /// False when the store fell back to memory (or was made that way) or only reads its file.
  bool IsPersistent() const;
  /// Keys whose value (or removal) is not on disk yet because the write failed.
  std::size_t UnsavedCount() const { return unsaved_.size(); }
  /// Tries the failed writes again.
  void RetryUnsaved();
  /// True while what the store is given reaches its file: it is persistent and no write waits.
  bool IsSaving() const;
  /// The last try to save what waits (closing does this): one error line naming the keys that
  /// could not be saved; their number.
  std::size_t Finish();
  /// The file this store was asked to open (empty for a memory store).
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;
  struct Database;

  template <typename T>
  const T* Find(std::string_view key) const;
  void Put(std::string_view key, Value value);
  /// Writes the key's value as it is in memory (removes it when absent); the error, or "".
  std::string WriteThrough(const std::string& key);
  /// Writes the unsaved keys until one fails; that error, or "".
  std::string WriteUnsaved();
  /// Brings the key's row in line with memory, or keeps it for a later try.
  void Store(const std::string& key, const char* action);
  /// Logs the start (an error line) and the end (an info line) of a spell of failed writes.
  void NoteOutcome(const std::string& error, std::string_view what);

  std::filesystem::path file_;
  Values values_;
  std::unique_ptr<Database> database_;  // null for a memory store
  bool readOnly_ = false;
  std::set<std::string, std::less<>> unsaved_;
  bool failing_ = false;
  bool finished_ = false;
};

/// The game's preferences: one store on `DataDirectory()/prefs.sqlite3`, opened on first use.
namespace Prefs {

inline constexpr const char* kFileName = "prefs.sqlite3";

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
void Save();

/// The store behind the functions above (opens it if needed).
PrefStore& Store();
/// Closes the store after a last try to save what waits; the number of values that could not
/// be saved. The next call opens it again in the current data directory. The program calls
/// this at exit and after changing the data directory; tests call it between cases.
std::size_t Close();
/// Tries the failed writes of the open store again (opens nothing).
void RetryUnsaved();
/// True while the game's preferences reach their file.
bool IsSaving();

}  // namespace Prefs

}  // namespace engine
