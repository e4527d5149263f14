// A recorded session replays: a scripted run recorded with --record gives the same trace when
// its recording is played back, and ends where the recording says it ended.
#include "ProgramRun.h"

namespace {

class SessionRecordTest : public apptest::ProgramTest {
 protected:
  std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs `script` (a file in dir) with its own data folder; extra options after it.
  apptest::ProgramRun Run(const std::string& script, const std::string& data, const std::string& extra) {
    return apptest::RunCommand(std::string(CITYPATROL_BINARY) + " --headless --scene Gameplay11 --script '" +
                               (dir / script).string() + "' --data-dir '" + (dir / data).string() + "' " + extra);
  }
};

TEST_F(SessionRecordTest, ARecordedScriptedRunReplaysToTheSameTrace) {
  // every kind of input a player gives: a click, keys held and tapped, axes set and let go,
  // the application sent to the background and back
  std::ofstream(dir / "played.script") << "wait 0.5\nclick \"Game UI/Instructions Panel/OK\"\npress W\nwait 1\n"
                                          "axis Horizontal 0.25\nwait 0.5\nrelease W\naxis-clear Horizontal\n"
                                          "app-pause\nframes 3\napp-resume\ntap Space\nwait 0.2\n";
  const auto played = Run("played.script", "a", "--dt 0.02 --trace '" + (dir / "played.trace").string() + "' --record '" +
                                                     (dir / "recorded.script").string() + "'");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const std::string recorded = Read(dir / "recorded.script");
  EXPECT_NE(recorded.find("frame-time 0.02\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("click \"Game UI/Instructions Panel/OK\"\n"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("expect-position PoliceMan "), std::string::npos) << recorded;

  const auto replayed = Run("recorded.script", "b", "--dt 0.02 --trace '" + (dir / "replayed.trace").string() + "'");
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output << recorded;
  EXPECT_EQ(Read(dir / "played.trace"), Read(dir / "replayed.trace"));

  // at another frame time the recording says so instead of drifting
  const auto wrongDt = Run("recorded.script", "c", "");
  EXPECT_EQ(wrongDt.exitCode, 1);
  EXPECT_NE(wrongDt.output.find("frame-time: expected --dt 0.02, found"), std::string::npos) << wrongDt.output;
}

TEST_F(SessionRecordTest, ASessionThatQuitsEndsWithExpectQuit) {
  std::ofstream(dir / "played.script") << "wait 0.2\ncall \"Game UI\" GameManager Quit\nexpect-quit\n";
  const auto played = Run("played.script", "a", "--record '" + (dir / "recorded.script").string() + "'");
  ASSERT_EQ(played.exitCode, 0) << played.output;
  const std::string recorded = Read(dir / "recorded.script");
  EXPECT_NE(recorded.find("expect-quit\n"), std::string::npos) << recorded;
  EXPECT_EQ(recorded.find("expect-position"), std::string::npos) << recorded;
}

TEST_F(SessionRecordTest, AnUnwritableRecordingIsABadCommandLine) {
  std::ofstream(dir / "played.script") << "wait 0.1\n";
  const auto run = Run("played.script", "a", "--record '" + (dir / "no" / "such" / "dir.script").string() + "'");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("cannot write the recording to"), std::string::npos) << run.output;
}

}  // namespace
