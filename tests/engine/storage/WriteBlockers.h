#pragma once
// The two ways a store's file stops taking writes for a while, for the stores' tests: another
// process holding it locked, and a full disk. Each case starts and ends the spell on call.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "engine/storage/FullDisk.h"

namespace storagetest {

struct WriteBlocker {
  const char* name;
  std::function<void()> start;
  std::function<void()> end;
};

class WriteBlockers {
 public:
  // `file` is asked when the lock is taken, for tests that move their data folder between cases.
  explicit WriteBlockers(std::function<std::filesystem::path()> file) : file_(std::move(file)) {}
  WriteBlockers(const WriteBlockers&) = delete;
  WriteBlockers& operator=(const WriteBlockers&) = delete;

  /// A disk that takes writes, the default file system until `RealDisk`.
  void FreshDisk() { disk_.emplace(); }
  /// The machine's own file system again, to read what reached the file.
  void RealDisk() { disk_.reset(); }

  const WriteBlocker cases[2] = {
      {"another process holds the file locked",
       [this] {
         ASSERT_EQ(sqlite3_open(file_().c_str(), &other_), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [this] {
         sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(other_);
       }},
      {"the disk is full", [this] { disk_->full = true; }, [this] { disk_->full = false; }},
  };

 private:
  std::function<std::filesystem::path()> file_;
  sqlite3* other_ = nullptr;
  std::optional<FullDisk> disk_;
};

}  // namespace storagetest
