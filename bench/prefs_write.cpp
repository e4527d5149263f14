// One preference write on a real file: the cost a game pays each time it saves a value.
#include <benchmark/benchmark.h>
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

}  // namespace
