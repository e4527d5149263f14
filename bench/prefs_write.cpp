// One preference write on a real file: the cost a game pays each time it saves a value,
// also when the file takes no writes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory under $TMPDIR (or /tmp) for the duration of one benchmark.
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_PrefsSetIntSameKey(benchmark::State& state) {
  TempDirectory dir;
  engine::PrefStore store(dir.Path() / "prefs.sqlite3");
  if (!store.IsPersistent()) state.SkipWithError("no file store");
  int value = 0;
  for (auto _ : state) store.SetInt("Coins", ++value);
}
BENCHMARK(BM_PrefsSetIntSameKey);

// A store with a thousand keys, written round robin with string values.
void BM_PrefsSetStringManyKeys(benchmark::State& state) {
  TempDirectory dir;
  engine::PrefStore store(dir.Path() / "prefs.sqlite3");
  if (!store.IsPersistent()) state.SkipWithError("no file store");
  std::string keys[1000];
  for (int i = 0; i < 1000; ++i) {
    keys[i] = "Mission" + std::to_string(i) + "Best";
    store.SetString(keys[i], "unset");
  }
  int i = 0;
  for (auto _ : state) {
    store.SetString(keys[i % 1000], "completed in " + std::to_string(i));
    ++i;
  }
}
BENCHMARK(BM_PrefsSetStringManyKeys);

// A write while another process holds the file locked: what a frame pays for a save that
// cannot reach the disk (the value waits in memory; nothing waits for the lock).
void BM_PrefsSetIntWhileLocked(benchmark::State& state) {
  TempDirectory dir;
  const fs::path file = dir.Path() / "prefs.sqlite3";
  engine::PrefStore store(file);
  store.SetInt("Coins", 0);
  sqlite3* other = nullptr;
  if (sqlite3_open(file.c_str(), &other) != SQLITE_OK ||
      sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
    state.SkipWithError("cannot lock the file");
  int value = 0;
  for (auto _ : state) store.SetInt("Coins", ++value);
  if (store.UnsavedCount() != 1) state.SkipWithError("the lock did not hold");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(BM_PrefsSetIntWhileLocked)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
