/*
 * Exercises the preference store against real SQLite files in a temporary directory: ordinary
 * reads and writes, damaged files, missing permissions, locks held by others, full disks and
 * killed processes. The fixture supplies the directory and collects error lines, so the tests
 * check both what was stored and how often the store complained. Stores are opened in inner
 * scopes, because leaving the scope closes the file and the next store then shows what really
 * reached it. Tests of the Prefs facade share process-wide state, the data directory and the open
 * store, so they set the directory, call Prefs::Close and reset the directory at the end. Where a
 * second process is needed, the test forks and the child reports through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/storage/FullDisk.h"
#include "engine/storage/WriteBlockers.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, since the stream iterator then equals the
// end iterator at once. Comparisons against the result therefore cannot tell a missing file from
// an empty one.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file is closed before the caller goes on.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh directory per test and the error lines logged while it runs.
class PrefsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and dir_ can be taken from it only after the call.
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "prefs.sqlite3";
    // The sink captures this, so TearDown has to remove it before the fixture is destroyed. It
    // runs during the log call, which lets a test check errors_ right after the store call that
    // failed.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors_.emplace_back(message);
    });
  }

  void TearDown() override {
    Log::RemoveSink(sink_);
    std::error_code ignored;
    // A test may leave the directory without write permission, and its entries could then not be
    // removed. Cleanup errors are dropped so that they don't hide the test's own result.
    fs::permissions(dir_, fs::perms::owner_all, ignored);
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  fs::path file_;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

TEST_F(PrefsFileTest, ValuesReadBackAndSurviveReopen) {
  // The same expectations run twice, on the store that wrote the values and on a reopened one, so
  // what a store answers from memory and what it reads from the file must agree.
  const auto check = [](const PrefStore& store) {
    EXPECT_EQ(store.GetInt("Coins"), -42);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store.GetString("Name"), "Officer");
    EXPECT_TRUE(store.HasKey("Empty"));
    EXPECT_EQ(store.GetString("Empty", "default"), "");
    EXPECT_EQ(store.GetInt(""), 7);
    EXPECT_EQ(store.GetString("Changes"), "now text");
    EXPECT_EQ(store.GetInt("Changes", 5), 5) << "a key of another type reads as absent";
    EXPECT_EQ(store.GetInt("Volume", -1), -1);
    EXPECT_FALSE(store.HasKey("Gone"));
    EXPECT_EQ(store.GetInt("Missing", 99), 99);
    EXPECT_FLOAT_EQ(store.GetFloat("Missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("Missing", "none"), "none");
  };
  {
    PrefStore store(file_);
    ASSERT_TRUE(store.IsPersistent());
    store.SetInt("Coins", 10);
    store.SetInt("Coins", -42);  // the last write wins
    store.SetFloat("Volume", 0.25f);
    store.SetString("Name", "Officer");
    store.SetString("Empty", "");
    store.SetInt("", 7);  // the empty key is a key like any other
    store.SetInt("Changes", 1);
    store.SetString("Changes", "now text");
    store.SetInt("Gone", 3);
    store.DeleteKey("Gone");
    SCOPED_TRACE("in the store that wrote them");
    check(store);
  }
  SCOPED_TRACE("after reopening");
  check(PrefStore(file_));
  EXPECT_TRUE(errors_.empty());
}

// The file can hold 64-bit integers while GetInt returns an int. The value 4294967546 is 2^32 +
// 250, so plain truncation would give 250; the test wants the upper limit 2147483647, and the
// lower limit for the negative twin.
TEST_F(PrefsFileTest, WideStoredIntegersReadAsTheNearestInt) {
  { PrefStore(file_).SetInt("Coins", 1); }
  // The values are written through SQLite directly because SetInt takes an int and could not
  // produce them. The store above is already closed, and this connection is closed before the next
  // store opens.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "UPDATE prefs SET value = 4294967546 WHERE key = 'Coins';"
                         "INSERT INTO prefs VALUES ('Debt', -4294967546)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  PrefStore store(file_);
  EXPECT_EQ(store.GetInt("Coins"), 2147483647);
  // The lowest int is written as a subtraction because the literal 2147483648 does not fit in an
  // int.
  EXPECT_EQ(store.GetInt("Debt"), -2147483647 - 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsFileTest, DeleteAllEmptiesTheFile) {
  {
    PrefStore store(file_);
    store.SetInt("A", 1);
    store.SetString("B", "b");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("A"));
    // A write after DeleteAll checks that the store stays usable and that clearing does not also
    // swallow later values.
    store.SetInt("C", 3);
    store.Save();
  }
  PrefStore store(file_);
  EXPECT_FALSE(store.HasKey("A"));
  EXPECT_FALSE(store.HasKey("B"));
  EXPECT_EQ(store.GetInt("C"), 3);
}

// The keys contain quotes, SQL fragments, wildcards, a parameter marker and a zero byte. They come
// back unchanged only if the store passes them as data and does not build statement text from
// them.
TEST_F(PrefsFileTest, HostileKeysAndValuesAreStoredLiterally) {
  // The key with the zero byte needs its length of 10 spelled out, since construction from a plain
  // literal would stop after "nul".
  const std::vector<std::string> keys = {
      "'); DROP TABLE prefs; --", "\"", "'", ";", "key'); DELETE FROM prefs; --", "%", "_", "?1", "\\",
      std::string("nul\0inside", 10), "Coins' OR '1'='1"};
  {
    PrefStore store(file_);
    store.SetInt("Coins", 10);
    // The index is appended to the value, so two keys that were confused with one another would
    // read back a wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], keys[i] + std::to_string(i));
    store.DeleteKey("Coins' OR '1'='1");  // must not delete "Coins"
    store.SetString("Coins' OR '1'='1", "back");
  }
  PrefStore store(file_);
  EXPECT_EQ(store.GetInt("Coins"), 10);
  // The loop stops one short because the last key was deleted and written again with another
  // value, which is checked separately below.
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    EXPECT_EQ(store.GetString(keys[i]), keys[i] + std::to_string(i)) << "key " << i;
  }
  EXPECT_EQ(store.GetString("Coins' OR '1'='1"), "back");
  EXPECT_FALSE(store.HasKey("nul")) << "a key is not cut at a zero byte";
  EXPECT_TRUE(errors_.empty());
}

// A child writes k0, k1, ... and reports each index through a pipe once SetInt returned;
// it is killed mid-loop, and every reported write must be in the file.
TEST_F(PrefsFileTest, KilledWriterLosesNoAcknowledgedWrite) {
  // Far more writes than the last kill point, so the child is normally still inside its loop when
  // the signal arrives.
  constexpr int kWrites = 200000;
  // The rounds share one file and store the same numbers, so the round is part of the key.
  // Otherwise a value left by an earlier round could hide a lost write.
  const auto key = [](int round, int i) { return "r" + std::to_string(round) + "k" + std::to_string(i); };
  // the later kill points land after the write-ahead log has been checkpointed
  const int killPoints[] = {1, 300, 1700, 4500};
  for (int round = 0; round < static_cast<int>(std::size(killPoints)); ++round) {
    SCOPED_TRACE("killed after " + std::to_string(killPoints[round]) + " acknowledged writes");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      PrefStore store(file_);
      for (int i = 0; i < kWrites; ++i) {
        store.SetInt(key(round, i), i * 3 + 1);
        // The index goes out only after SetInt has returned, which is what makes it an
        // acknowledgement. An int is far below the pipe's atomic write size, so the parent does
        // not see half of one.
        if (write(pipeEnds[1], &i, sizeof i) != sizeof i) _exit(2);
      }
      _exit(0);
    }
    // The parent must close its own write end, or the read loop below would not see the end of the
    // stream after the child is gone.
    close(pipeEnds[1]);
    int acknowledged = 0;
    int index = 0;
    bool killed = false;
    // Reading goes on after the kill because indexes already in the pipe survive the child. The
    // final count can thus exceed the kill point, and those extra writes must be in the file as
    // well.
    while (read(pipeEnds[0], &index, sizeof index) == sizeof index) {
      ASSERT_EQ(index, acknowledged);
      ++acknowledged;
      if (!killed && acknowledged >= killPoints[round]) {
        ASSERT_EQ(kill(child, SIGKILL), 0);
        killed = true;
      }
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that finished its whole loop before the signal landed is accepted too; exit code 2,
    // a failed report, is not.
    EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

    PrefStore store(file_);
    int lost = 0;
    for (int i = 0; i < acknowledged; ++i) {
      // The fallback -1 cannot equal a stored value, which is at least 1 (index 4 stores 13), so a
      // missing key counts as lost just like a wrong one.
      if (store.GetInt(key(round, i), -1) != i * 3 + 1) ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << acknowledged << " acknowledged writes";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
  }
}

// One way to spoil the file at the given path. The damage function is a plain function pointer, so
// the lambdas in the table cannot capture anything and get the path as their argument.
struct DamageCase {
  const char* name;
  void (*damage)(const fs::path& file);
};

// The fixed seed gives the same bytes on each run, so a failure can be repeated.
std::string Garbage(std::size_t size) {
  std::mt19937 bytes(7);
  std::string garbage(size, '\0');
  for (char& c : garbage) c = static_cast<char>(bytes() & 0xff);
  return garbage;
}

// 400 values of 200 characters are about 80,000 bytes of text, enough to spread over many database
// pages. The store closes on return, so callers can change the file afterwards.
void WriteValidFile(const fs::path& file) {
  PrefStore store(file);
  for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
}

// newSize maps the current length to the one to keep: 100,000 bytes would become 50,000 in the
// halving case, while the other case ignores its argument and keeps 1000.
void TruncateValidFile(const fs::path& file, std::uintmax_t (*newSize)(std::uintmax_t)) {
  WriteValidFile(file);
  fs::resize_file(file, newSize(fs::file_size(file)));
}

// Each entry builds its file from nothing, so the test must clear the path first. The entry with a
// valid header passes 16 as the length so that the zero byte ending SQLite's header string is
// included.
const DamageCase kDamage[] = {
    {"garbage bytes", [](const fs::path& file) { WriteBytes(file, Garbage(10000)); }},
    {"garbage after a valid header",
     [](const fs::path& file) { WriteBytes(file, std::string("SQLite format 3\0", 16) + Garbage(8000)); }},
    {"a text file", [](const fs::path& file) { WriteBytes(file, "Coins=10\n"); }},
    {"truncated to half",
     [](const fs::path& file) { TruncateValidFile(file, [](std::uintmax_t size) { return size / 2; }); }},
    {"truncated inside the first page",
     [](const fs::path& file) { TruncateValidFile(file, [](std::uintmax_t) -> std::uintmax_t { return 1000; }); }},
    {"a page in the middle overwritten",
     [](const fs::path& file) {
       WriteValidFile(file);
       std::string bytes = ReadBytes(file);
       // As many bytes go in as come out, so the file keeps its length and the damage shows in the
       // content alone.
       bytes.replace(bytes.size() / 2, 4096, Garbage(4096));
       WriteBytes(file, bytes);
     }},
    {"a directory in its place",
     [](const fs::path& file) {
       fs::create_directory(file);
       WriteBytes(file / "inside", "x");
     }},
};

TEST_F(PrefsFileTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const DamageCase& damage : kDamage) {
    SCOPED_TRACE(damage.name);
    // Both the file and its set-aside copy go, so that each case starts clean and expects the
    // suffix damaged-1 again.
    fs::remove_all(file_);
    fs::remove_all(fs::path(file_.string() + ".damaged-1"));
    errors_.clear();
    damage.damage(file_);
    // The kind and the bytes are recorded before the store opens, because opening moves the
    // damaged item away and puts a new database in its place.
    const bool wasDirectory = fs::is_directory(file_);
    const std::string before = wasDirectory ? "" : ReadBytes(file_);
    {
      PrefStore store(file_);
      // A fatal check, since the lines below index errors_[0]. The message must name the file and
      // its new name, and stay on one line.
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("damaged-1"), std::string::npos) << errors_[0];
      EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << errors_[0];
      const fs::path aside = file_.string() + ".damaged-1";
      if (wasDirectory) {
        EXPECT_TRUE(fs::exists(aside / "inside"));
      } else {
        EXPECT_EQ(ReadBytes(aside), before) << "the bad file is kept as it was";
      }
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_FALSE(store.HasKey("key0"));
      store.SetInt("Coins", 5);
    }
    // Reopening shows that the replacement is a working database: the new value is there and the
    // error count has not grown.
    PrefStore store(file_);
    EXPECT_EQ(store.GetInt("Coins"), 5);
    EXPECT_EQ(errors_.size(), 1u) << "the new file opens cleanly";
  }
}

// The second round overwrites the fresh database made in the first with bad text again. Its copy
// must become damaged-2 and leave damaged-1 with its original content.
TEST_F(PrefsFileTest, SecondDamageGetsItsOwnName) {
  for (int n = 1; n <= 2; ++n) {
    WriteBytes(file_, "not a database " + std::to_string(n));
    PrefStore store(file_);
  }
  EXPECT_EQ(ReadBytes(file_.string() + ".damaged-1"), "not a database 1");
  EXPECT_EQ(ReadBytes(file_.string() + ".damaged-2"), "not a database 2");
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(PrefsFileTest, EmptyFileIsAFreshStore) {
  WriteBytes(file_, "");
  PrefStore store(file_);
  store.SetInt("Coins", 1);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_TRUE(errors_.empty());
}

// A regular file stands where a folder is needed, so creating the database fails even for root,
// whom permission bits would not stop.
TEST_F(PrefsFileTest, UncreatableFileFallsBackToMemory) {
  WriteBytes(dir_ / "not-a-directory", "x");
  PrefStore store(dir_ / "not-a-directory" / "prefs.sqlite3");
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("not-a-directory"), std::string::npos) << errors_[0];
  EXPECT_FALSE(store.IsPersistent());
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3);
  EXPECT_EQ(errors_.size(), 1u) << "writes to a memory store are not errors";
}

// Runs `check` where file permissions bind: here, or for root in a child process that has
// become the unprivileged user 65534. Returns what `check` found wrong ("" for nothing).
std::string WherePermissionsBind(const std::vector<fs::path>& owned, const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  for (const fs::path& path : owned)
    if (fs::exists(path) && chown(path.c_str(), 65534, 65534) != 0) return "cannot hand " + path.string() + " over";
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The group has to change first, because after setuid the process no longer has the right to
    // call setgid.
    const std::string found = setgid(65534) == 0 && setuid(65534) == 0 ? check() : "cannot drop root";
    (void)!write(channel[1], found.data(), found.size());
    // _exit ends the child without running the parent's test teardown or exit handlers a second
    // time.
    _exit(0);
  }
  close(channel[1]);
  std::string found;
  char buffer[512];
  // The pipe is drained before waitpid, as a child with a long report could block on a full pipe
  // and not exit. A read of 0 means the child has closed its end.
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<std::size_t>(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? found : "the check crashed";
}

TEST_F(PrefsFileTest, IntactFileThatCannotBeWrittenIsReadAndLeftAlone) {
  const fs::perms all = fs::perms::owner_all;
  // The execute bit stays on because a folder needs it for reaching the files inside; without it
  // the read-only folder would be an unreachable one.
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  struct Case {
    const char* name;
    fs::perms file;
    fs::perms directory;
    bool readable;  // its values can be used
  } cases[] = {
      {"a read-only file", fs::perms::owner_read, all, true},
      {"a read-only folder", fs::perms::owner_read | fs::perms::owner_write, readOnly, true},
      {"a read-only file in a read-only folder", fs::perms::owner_read, readOnly, true},
      {"an unreadable file", fs::perms::none, all, false},
      {"an unreadable file in a read-only folder", fs::perms::none, readOnly, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Write permission returns before the cleanup, since removing entries needs it on the folder.
    fs::permissions(dir_, all);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    errors_.clear();
    {
      PrefStore store(file_);
      store.SetInt("Coins", 10);
    }
    // Taken after the store has closed and before the permissions change, so it is the finished
    // file that the last check compares with.
    const std::string before = ReadBytes(file_);
    fs::permissions(file_, c.file);
    fs::permissions(dir_, c.directory);
    // Findings are gathered as text and not as test expectations, because the check may run in a
    // child whose failures the test framework in the parent would not see.
    const std::string wrong = WherePermissionsBind({dir_, file_}, [&]() -> std::string {
      std::string found;
      PrefStore store(file_);
      if (errors_.size() != 1 || errors_[0].find(file_.string()) == std::string::npos)
        found += "expected one error line naming the file; ";
      if (store.IsPersistent()) found += "the store says it saves; ";
      // A readable file must give 10, while an unreadable one must not show the key at all.
      if (store.HasKey("Coins") != c.readable || (c.readable && store.GetInt("Coins") != 10))
        found += "coins read as " + std::to_string(store.GetInt("Coins", -1)) + "; ";
      if (fs::exists(file_.string() + ".damaged-1")) found += "the intact file was set aside; ";
      // The write must be visible in this store and add no second error line, although it cannot
      // reach the file.
      store.SetInt("Coins", 3);
      if (store.GetInt("Coins") != 3 || errors_.size() != 1) found += "a write was lost or complained about; ";
      return found.empty() ? found : found + "(" + (errors_.empty() ? "" : errors_[0]) + ")";
    });
    fs::permissions(dir_, all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(wrong, "");
    EXPECT_EQ(ReadBytes(file_), before) << "the file is left as it was";
  }
}

TEST_F(PrefsFileTest, FailedWritesAreRetriedAtTheNextWriteAndAtClose) {
  for (const bool atClose : {false, true}) {
    SCOPED_TRACE(atClose ? "at close" : "at the next write");
    fs::remove_all(file_);
    errors_.clear();
    sqlite3* other = nullptr;
    {
      PrefStore store(file_);
      // The first write succeeds, so the database exists before the other connection locks it.
      store.SetInt("Sound", 1);
      // another writer holds the file: the write waits, fails and is kept for later
      ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      store.SetInt("Coins", 250);
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find("trying again"), std::string::npos) << errors_[0];
      EXPECT_EQ(store.UnsavedCount(), 1u);
      EXPECT_EQ(store.GetInt("Coins"), 250);
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      if (!atClose) {
        // Writing an unrelated key must carry the waiting one along, which brings the count to 0.
        // In the other round nothing is written here, and closing the store has to save Coins.
        store.SetInt("Sound", 0);
        EXPECT_EQ(store.UnsavedCount(), 0u);
      }
    }
    PrefStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Coins"), 250);
    EXPECT_EQ(errors_.size(), 1u);
  }
}

TEST_F(PrefsFileTest, SecondProcessOnTheDataFolderReadsButSavesNothing) {
  SetDataDirectory(dir_);
  // Drops whatever store the facade has open, so that its next use opens one in the folder just
  // set.
  Prefs::Close();
  { PrefStore(dir_ / Prefs::kFileName).SetInt("Coins", 10); }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child takes the folder's lock, reports the outcome and then sleeps, keeping the lock until
  // it is killed.
  const pid_t holder = fork();
  if (holder == 0) {
    SetDataDirectory(dir_);
    const char held = HoldDataDirectory() ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    pause();
    _exit(0);
  }
  char held = 0;
  // Blocks until the child has tried for the lock; without this wait the parent could ask first
  // and get it.
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_FALSE(HoldDataDirectory());
  EXPECT_EQ(Prefs::GetInt("Coins"), 10) << "the values are still shown";
  Prefs::SetInt("Coins", 20);
  EXPECT_FALSE(Prefs::Store().IsPersistent());
  Prefs::Close();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("another process of the game"), std::string::npos) << errors_[0];
  EXPECT_EQ(PrefStore(dir_ / Prefs::kFileName).GetInt("Coins"), 10) << "nothing was written beside the other process";

  kill(holder, SIGKILL);
  // Waiting for the child makes sure it has ended, and its lock with it, before the folder is
  // requested again.
  waitpid(holder, nullptr, 0);
  SetDataDirectory(dir_);  // asks again: the killed holder's lock is gone
  EXPECT_TRUE(HoldDataDirectory());
  SetDataDirectory({});
  close(ready[0]);
  close(ready[1]);
}

TEST_F(PrefsFileTest, FacadeUsesTheDataDirectory) {
  SetDataDirectory(dir_ / "data");
  Prefs::Close();
  Prefs::SetInt("Coins", 10);
  Prefs::SetString("Name", "Officer");
  // Closing forces the reads below to open the file again, so they don't just see values kept in
  // memory.
  Prefs::Close();
  EXPECT_TRUE(fs::exists(dir_ / "data" / Prefs::kFileName));
  EXPECT_EQ(Prefs::GetInt("Coins", 0), 10);
  EXPECT_EQ(Prefs::GetString("Name"), "Officer");
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  Prefs::Close();
  SetDataDirectory({});
}

// Environment variables set for one case and restored afterwards.
class ScopedEnv {
 public:
  // A null value removes the variable for the scope. The name is kept as a pointer and must
  // outlive the object, whereas the old value is copied because setenv may invalidate what getenv
  // returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // No value means the variable was unset before, which the destructor must restore differently
  // from one that was set but empty.
  std::optional<std::string> old_;
};

TEST_F(PrefsFileTest, DataDirectoryDefaultsAndIsCreated) {
  // These strings own the text that the table and the environment setup point into, so they are
  // declared before both.
  const std::string home = (dir_ / "home").string();
  const std::string xdg = (dir_ / "xdg").string();
  struct Case {
    const char* name;
    const char* xdgDataHome;
    fs::path expected;
  } cases[] = {
      {"XDG_DATA_HOME set", xdg.c_str(), dir_ / "xdg" / "citypatrol"},
      {"XDG_DATA_HOME unset", nullptr, dir_ / "home" / ".local" / "share" / "citypatrol"},
      {"XDG_DATA_HOME relative, so ignored", "relative/dir", dir_ / "home" / ".local" / "share" / "citypatrol"},
  };
  ScopedEnv homeEnv("HOME", home.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
    // Clearing the override after the environment is in place makes the next DataDirectory call
    // work out the default from the current variables.
    SetDataDirectory({});
    EXPECT_EQ(DataDirectory(), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  SetDataDirectory(dir_ / "override" / "deep");
  EXPECT_EQ(DataDirectory(), dir_ / "override" / "deep");
  EXPECT_TRUE(fs::is_directory(dir_ / "override" / "deep"));
  SetDataDirectory({});
  EXPECT_TRUE(errors_.empty());
}

// A file that takes no writes for a while (another process's lock, a full disk): each write
// returns at once, the values wait in memory with one error line for the whole spell, and
// they reach the file once it takes writes again, by the retry alone.
TEST_F(PrefsFileTest, WritesThatFailWaitInMemoryAndReachTheFileOnceItTakesWritesAgain) {
  storagetest::WriteBlockers blockers([this] { return file_; });
  for (const storagetest::WriteBlocker& blocker : blockers.cases) {
    SCOPED_TRACE(blocker.name);
    fs::remove_all(file_);
    errors_.clear();
    blockers.FreshDisk();
    std::vector<std::string> infos;
    const int infoSink = Log::AddSink([&](LogLevel level, std::string_view message) {
      if (level == LogLevel::Info) infos.emplace_back(message);
    });
    {
      PrefStore store(file_);
      store.SetInt("Sound", 1);
      ASSERT_TRUE(store.IsSaving());
      blocker.start();
      for (int i = 0; i < 50; ++i) store.SetInt("Coins", i);
      store.SetString("Name", "Officer");
      store.DeleteKey("Sound");
      EXPECT_FALSE(store.IsSaving());
      // Three keys wait, not 52 operations: the 50 writes to Coins collapse into the last one, 49,
      // and the deletion of Sound waits like a value.
      EXPECT_EQ(store.UnsavedCount(), 3u);
      EXPECT_EQ(store.GetInt("Coins"), 49) << "the run goes on with the values in memory";
      ASSERT_EQ(errors_.size(), 1u) << "one line for the spell, not one per write";
      EXPECT_NE(errors_[0].find("\"Coins\""), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find("trying again"), std::string::npos) << errors_[0];
      // A retry during the spell must neither drop waiting values nor log another error.
      store.RetryUnsaved();
      EXPECT_EQ(store.UnsavedCount(), 3u);
      blocker.end();
      store.RetryUnsaved();
      EXPECT_TRUE(store.IsSaving());
      EXPECT_EQ(errors_.size(), 1u);
      ASSERT_EQ(infos.size(), 1u);
      EXPECT_NE(infos[0].find("again"), std::string::npos) << infos[0];
      blockers.RealDisk();
      // what reached the file, seen by another reader while the store is still open
      PrefStore reader(file_);
      EXPECT_EQ(reader.GetInt("Coins"), 49);
      EXPECT_EQ(reader.GetString("Name"), "Officer");
      EXPECT_FALSE(reader.HasKey("Sound"));
    }
    Log::RemoveSink(infoSink);
  }
}

TEST_F(PrefsFileTest, ClosingSavesWhatWaitsOrNamesWhatIsLost) {
  for (const bool stillFull : {false, true}) {
    SCOPED_TRACE(stillFull ? "the disk stays full" : "the disk has room again at exit");
    fs::remove_all(file_);
    errors_.clear();
    storagetest::FullDisk disk;
    SetDataDirectory(dir_);
    Prefs::Close();
    Prefs::SetInt("Keep", 1);
    disk.full = true;
    Prefs::SetInt("Coins", 250);
    Prefs::SetInt("Mode1Levels", 3);
    disk.full = stillFull;
    // Close returns how many values could not be saved: 2 while the disk is full, 0 once there is
    // room.
    const std::size_t lost = Prefs::Close();
    // The disk takes writes again before the file is reopened, so the checks below concern what
    // was saved and not a second failure.
    disk.full = false;
    EXPECT_EQ(lost, stillFull ? 2u : 0u);
    // The first line reports the failed write; the second appears only if closing gives up, and
    // lists the lost keys.
    ASSERT_EQ(errors_.size(), stillFull ? 2u : 1u);
    if (stillFull) {
      EXPECT_NE(errors_[1].find("2 value(s) could not be saved"), std::string::npos) << errors_[1];
      EXPECT_NE(errors_[1].find("\"Coins\", \"Mode1Levels\""), std::string::npos) << errors_[1];
    }
    PrefStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Keep"), 1);
    EXPECT_EQ(reopened.HasKey("Coins"), !stillFull);
  }
  SetDataDirectory({});
}

TEST_F(PrefsFileTest, TheDataFolderAndItsFilesAreThePlayersAlone) {
  // With this mask, default creation would leave folders and files readable by others, so the
  // strict modes must come from the storage code. The mask belongs to the whole process and is put
  // back at the end.
  const mode_t oldMask = umask(022);
  const fs::path data = dir_ / "new" / "data";
  SetDataDirectory(data);
  EXPECT_TRUE(HoldDataDirectory());
  Prefs::Close();
  Prefs::SetInt("Coins", 1);
  const auto mode = [](const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; };
  EXPECT_EQ(mode(dir_ / "new"), fs::perms::owner_all) << "missing parents too";
  EXPECT_EQ(mode(data), fs::perms::owner_all);
  // The store must still be open here, as SQLite normally removes the -wal and -shm files when the
  // last connection closes.
  for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm", ".lock"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(mode(data / name), fs::perms::owner_read | fs::perms::owner_write);
  }
  Prefs::Close();
  SetDataDirectory({});
  // a file an older version left readable by all is mended when opened
  for (const char* name : {"prefs.sqlite3", ".lock"})
    fs::permissions(data / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
  { PrefStore(data / "prefs.sqlite3").SetInt("Coins", 2); }
  SetDataDirectory(data);
  EXPECT_TRUE(HoldDataDirectory());
  SetDataDirectory({});
  for (const char* name : {"prefs.sqlite3", ".lock"})
    EXPECT_EQ(mode(data / name), fs::perms::owner_read | fs::perms::owner_write) << name;
  // a folder that exists is the player's choice and stays as it is
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  SetDataDirectory(data);
  (void)DataDirectory();
  EXPECT_EQ(mode(data), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  SetDataDirectory({});
  umask(oldMask);
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(PrefsFileTest, AFolderThatCannotBeWrittenIsNamedAsTheCause) {
  fs::create_directory(dir_ / "locked");
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(dir_, fs::perms::others_exec, fs::perm_options::add);  // reachable for the unprivileged user
  // The error must name the folder and the system's reason, not just the database file that could
  // not be created.
  const std::string wrong = WherePermissionsBind({dir_ / "locked"}, [&]() -> std::string {
    PrefStore store(dir_ / "locked" / "prefs.sqlite3");
    if (errors_.size() != 1) return "expected one error line";
    if (errors_[0].find("the folder " + (dir_ / "locked").string() + " cannot be written: Permission denied") ==
        std::string::npos)
      return errors_[0];
    return "";
  });
  EXPECT_EQ(wrong, "");
}

}  // namespace
}  // namespace engine
