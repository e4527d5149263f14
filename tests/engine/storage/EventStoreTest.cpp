#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    std::string pattern = (fs::temp_directory_path() / "events-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetDataDirectory(dir_);
    sink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
  }
  ~EventStoreTest() override {
    Log::RemoveSink(sink_);
    SetDataDirectory({});
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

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
  EXPECT_DOUBLE_EQ(rows[0].time, SimulatedClock::kDefaultUtcStart);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EventStoreTest, ReadingTheLastRowsKeepsTheirOrder) {
  {
    World world;
    for (int i = 0; i < 5; ++i) world.Service<EventStore>().Append("s", "e" + std::to_string(i), Json::array());
  }  // the store flushes when the world goes
  const std::vector<EventRow> rows = Read(2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "e3");
  EXPECT_EQ(rows[1].name, "e4");
}

TEST_F(EventStoreTest, NoFileReadsAsNoEvents) { EXPECT_TRUE(Read().empty()); }

TEST_F(EventStoreTest, DamagedFileIsSetAsideWithOneErrorLine) {
  std::ofstream(File(), std::ios::binary) << "this is not a database, it is a shopping list";
  World world;
  EventStore& store = world.Service<EventStore>();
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
  std::ofstream(dir_ / "plain-file") << "x";
  SetDataDirectory(dir_ / "plain-file" / "data");  // a directory that cannot be made
  World world;
  EventStore& store = world.Service<EventStore>();
  store.Append("s", "lost", Json::array());
  world.Step(0.1);
  EXPECT_FALSE(store.IsPersistent());
  int storeLines = 0;
  for (const std::string& line : errors) storeLines += line.rfind("events: ", 0) == 0;
  EXPECT_EQ(storeLines, 1);
}

// A child appends a frame's worth of events per round and tells the parent after each
// flush; it is killed mid-run, and every acknowledged frame must be in the file.
TEST_F(EventStoreTest, KilledWriterLosesNoFlushedFrame) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    World world;
    EventStore& store = world.Service<EventStore>();
    for (int frame = 1;; ++frame) {
      for (int i = 0; i < 3; ++i) store.Append("s", "frame", Json::array({frame}));
      world.Step(1.0 / 60.0);
      if (write(pipeEnds[1], &frame, sizeof frame) != sizeof frame) _exit(2);
    }
  }
  close(pipeEnds[1]);
  int acknowledged = 0;
  while (acknowledged < 200 && read(pipeEnds[0], &acknowledged, sizeof acknowledged) == sizeof acknowledged) {
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  waitpid(child, nullptr, 0);
  close(pipeEnds[0]);
  EXPECT_GE(Read(100000).size(), static_cast<std::size_t>(acknowledged) * 3);
}

}  // namespace
}  // namespace engine
