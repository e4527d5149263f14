/*
 * Drives the event store through a World and checks what reached the disk. Rows go in through the
 * store's Append and come back through ReadLastEvents, which takes the file's path and not the
 * store, so a test can look at the file while the store still has it open. The fixture sets the
 * data directory before a test body builds its World, and gathers Error lines so tests can count
 * them. Failures are staged with a damaged file, an impossible folder, a killed process, blocked
 * writes and a full disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/FullDisk.h"
#include "engine/storage/WriteBlockers.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/EventStore.h"
#include "platform/engine/trace/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A world whose data directory is a fresh folder, with the error lines it logs.
class EventStoreTest : public ::testing::Test {
 protected:
  EventStoreTest() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "events-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetDataDirectory(dir_);
    // The sink captures this and writes to errors, so it must be removed before the fixture's
    // members go.
    sink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~EventStoreTest() override {
    Log::RemoveSink(sink_);
    SetDataDirectory({});
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the whole test run.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // A failed read marks the test as failed but still returns, so callers that index the rows
  // assert the size first.
  std::vector<EventRow> Read(std::size_t count = 100) const {
    std::vector<EventRow> rows;
    std::string error;
    EXPECT_TRUE(ReadLastEvents(File(), count, rows, error)) << error;
    return rows;
  }
  fs::path File() const { return dir_ / EventStore::kFileName; }

  fs::path dir_;
  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

TEST_F(EventStoreTest, RowsAreCommittedAsTheyComeAndReadBackInOrder) {
  World world;
  EventStore& store = world.Service<EventStore>();
  EXPECT_EQ(store.Append("analytics", "first", Json::array({Json::array({"stage", "SpeedQ"})})), EventSaved::Committed);
  EXPECT_EQ(store.Append("attribution", "second", Json::array()), EventSaved::Committed);
  const std::vector<EventRow> rows = Read();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].service, "analytics");
  EXPECT_EQ(rows[0].name, "first");
  EXPECT_EQ(Json::parse(rows[0].params), Json::array({Json::array({"stage", "SpeedQ"})}));
  EXPECT_EQ(rows[1].name, "second");
  // No Step has run, so the simulated clock still stands at its start value.
  EXPECT_DOUBLE_EQ(rows[0].time, SimulatedClock::kDefaultUtcStart);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EventStoreTest, ReadingTheLastRowsKeepsTheirOrder) {
  {
    World world;
    for (int i = 0; i < 5; ++i) world.Service<EventStore>().Append("s", "e" + std::to_string(i), Json::array());
  }  // the store flushes when the world goes
  // Of e0 to e4 the last two are wanted, and they come oldest first: e3, then e4.
  const std::vector<EventRow> rows = Read(2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "e3");
  EXPECT_EQ(rows[1].name, "e4");
}

// No World is built, so no file exists; Read's own expectation also requires that this counts as
// success and not as an error.
TEST_F(EventStoreTest, NoFileReadsAsNoEvents) { EXPECT_TRUE(Read().empty()); }

TEST_F(EventStoreTest, DamagedFileIsSetAsideWithOneErrorLine) {
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // store looks at them.
  std::ofstream(File(), std::ios::binary) << "this is not a database, it is a shopping list";
  World world;
  EventStore& store = world.Service<EventStore>();
  // Checked before any Append: the damage must be noticed when the store is obtained, not at the
  // first write.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("events: "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("damaged-1"), std::string::npos) << errors[0];
  EXPECT_TRUE(fs::exists(dir_ / "events.sqlite3.damaged-1"));
  EXPECT_TRUE(store.IsPersistent());
  store.Append("s", "after", Json::array());
  world.Step(0.1);
  ASSERT_EQ(Read().size(), 1u);
}

TEST_F(EventStoreTest, UncreatableFileKeepsNothingAndSaysSoOnce) {
  // A path beneath a regular file cannot be created even by root, whom folder permissions would
  // not stop.
  std::ofstream(dir_ / "plain-file") << "x";
  SetDataDirectory(dir_ / "plain-file" / "data");  // a directory that cannot be made
  World world;
  EventStore& store = world.Service<EventStore>();
  store.Append("s", "lost", Json::array());
  world.Step(0.1);
  EXPECT_FALSE(store.IsPersistent());
  int storeLines = 0;
  // rfind with position 0 matches only at the start of the line, so this adds 1 for each line with
  // the prefix; other error lines are tolerated.
  for (const std::string& line : errors) storeLines += line.rfind("events: ", 0) == 0;
  EXPECT_EQ(storeLines, 1);
}

// A child appends events and tells the parent each one the store said is committed; it is
// killed mid-run, and every acknowledged event must be in the file.
TEST_F(EventStoreTest, KilledWriterLosesNoAcknowledgedEvent) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // The fork comes before any World exists, because an open SQLite connection must not be carried
  // into a child process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    World world;
    EventStore& store = world.Service<EventStore>();
    // The loop has no normal end. The child leaves by SIGKILL or by _exit, which skips
    // destructors, so it never runs the fixture's cleanup and deletes the folder under the parent.
    for (int event = 1;; ++event) {
      if (store.Append("s", "e", Json::array({event})) != EventSaved::Committed) _exit(3);
      if (event % 3 == 0) world.Step(1.0 / 60.0);
      // The number is sent only after Append has returned Committed, so whatever the parent reads
      // is already promised to be in the file.
      if (write(pipeEnds[1], &event, sizeof event) != sizeof event) _exit(2);
    }
  }
  // With the parent's copy of the write end closed, read returns 0 if the child dies early,
  // instead of blocking forever.
  close(pipeEnds[1]);
  int acknowledged = 0;
  // Events are numbered from 1, so the latest number read is also the count of acknowledged
  // events.
  while (acknowledged < 600 && read(pipeEnds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) {
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // Waiting makes sure the child is gone, and its file locks with it, before the file is read.
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);
  // At least, not exactly: the child may have committed event 640 by the time the parent has read
  // 600.
  EXPECT_GE(Read(100000).size(), static_cast<std::size_t>(acknowledged));
}

// While the file takes no writes the events wait in memory, in order, and are written at
// the end of a later frame once it does; one error line for the spell, none per event.
TEST_F(EventStoreTest, EventsWaitForAFileThatTakesNoWritesAndArriveInOrder) {
  storagetest::WriteBlockers blockers([this] { return File(); });
  for (const storagetest::WriteBlocker& blocker : blockers.cases) {
    SCOPED_TRACE(blocker.name);
    // Each blocker starts from an empty folder, or rows of the previous case would show up in the
    // names below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetDataDirectory(dir_);
    errors.clear();
    blockers.FreshDisk();
    World world;
    EventStore& store = world.Service<EventStore>();
    EXPECT_EQ(store.Append("s", "before", Json::array()), EventSaved::Committed);
    blocker.start();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(store.Append("s", "while" + std::to_string(i), Json::array()), EventSaved::Queued);
      world.Step(0.3);  // each frame's retry fails and keeps the rows
    }
    EXPECT_EQ(store.QueuedCount(), 5u);
    // Five appends and five failed retries together give a single line.
    EXPECT_EQ(errors.size(), 1u);
    blocker.end();
    world.Step(0.3);
    EXPECT_EQ(store.QueuedCount(), 0u);
    blockers.RealDisk();
    std::vector<std::string> names;
    for (const EventRow& row : Read()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"before", "while0", "while1", "while2", "while3", "while4"}));
    EXPECT_EQ(errors.size(), 1u) << errors.back();
  }
}

TEST_F(EventStoreTest, AtExitEventsThatCannotBeSavedAreCountedInOneLine) {
  // Declared before the World so that it is the default file system when the store opens its file,
  // and outlives the connection using it.
  storagetest::FullDisk disk;
  {
    World world;
    EventStore& store = world.Service<EventStore>();
    disk.full = true;
    store.Append("s", "lost", Json::array());
    store.Append("s", "lost too", Json::array());
    EXPECT_FALSE(store.Finish());
  }
  // One line for the writes that began to fail and one for the count; the World's destruction
  // after Finish must not add a third.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("2 event(s) could not be saved"), std::string::npos) << errors[1];
}

// A long play keeps the newest rows only, and the file and its log stay small.
TEST_F(EventStoreTest, TheLogKeepsAWindowOfTheNewestEvents) {
  {
    World world;
    EventStore& store = world.Service<EventStore>();
    EXPECT_EQ(store.Window(), 10000u) << "from content/config/storage.json";
    store.SetWindow(100);
    for (int i = 0; i < 3000; ++i) store.Append("s", "e" + std::to_string(i), Json::array({std::string(100, 'x')}));
    // Asking for 1000 rows shows that the limit of 100 comes from the window and not from the
    // read.
    const std::vector<EventRow> rows = Read(1000);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front().name, "e2900");
    EXPECT_EQ(rows.back().name, "e2999");
    std::error_code none;
    // Measured while the World lives, since SQLite normally deletes the -wal file when the last
    // connection closes. A missing file counts as 0 bytes.
    const auto size = [&](const char* suffix) {
      const auto bytes = fs::file_size(fs::path(File().string() + suffix), none);
      return none ? 0 : bytes;
    };
    EXPECT_LT(size("") + size("-wal"), 2u << 20) << size("") << " bytes and " << size("-wal") << " of log";
  }
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace engine
