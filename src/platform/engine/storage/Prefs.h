#pragma once
// The preference store: small typed values (int, float, string) under string keys, kept
// in a file in the data directory. Every write is on disk when the setter returns, so a
// killed process loses nothing it was told was saved.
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
/// A write that fails (the file is busy, the disk full) is tried again at the next write and
/// when the store closes. Main thread only.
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
  std::string RetryUnsaved();
  /// Brings the key's row in line with memory, or keeps it for a later try (one error line).
  void Store(const std::string& key, const char* action);

  std::filesystem::path file_;
  Values values_;
  std::unique_ptr<Database> database_;  // null for a memory store
  bool readOnly_ = false;
  std::set<std::string, std::less<>> unsaved_;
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
/// Closes the store; the next call opens it again in the current data directory. The
/// program calls this after changing the data directory; tests call it between cases.
void Close();

}  // namespace Prefs

}  // namespace engine
