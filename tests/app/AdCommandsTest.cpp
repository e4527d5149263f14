// The ad and analytics script commands and `--events`, end to end through the program, on
// a small content folder whose one scene holds the ad manager and the analytics objects.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

class AdCommandsTest : public ::testing::Test {
 protected:
  // The test's name in the folder name keeps the tests of this program apart, and the destructor
  // removes the folder with any data saved in it. `dir` must stay above `content`, which is built
  // from it.
  fs::path dir = fs::temp_directory_path() /
                 ("citypatrol-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path content = dir / "content";

  AdCommandsTest() {
    const fs::path source = CITYPATROL_CONTENT_DIR;
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "templates");
    fs::create_directories(content / "config");
    for (const char* file : {"templates/Ads Manager.json", "templates/Event Analytics.json", "templates/Remote Config.json",
                             "config/ads.json", "config/analytics.json"}) {
      fs::copy_file(source / file, content / file);
    }
    // Only the ad, analytics and remote config files were copied, so the build list and the scene
    // are written here to name nothing else.
    std::ofstream(content / "build.json") << R"({"scenes": ["Ads"]})";
    std::ofstream(content / "scenes" / "Ads.json")
        << R"({"objects": [{"template": "Ads Manager"}, {"template": "Event Analytics"}, {"template": "Remote Config"}]})";
  }
  ~AdCommandsTest() override { fs::remove_all(dir); }

  ProgramRun Run(const std::string& arguments) const {
    const std::string command = std::string(CITYPATROL_BINARY) + " --content '" + content.string() + "' --data-dir '" +
                                (dir / "data").string() + "' " + arguments + " 2>&1";
    ProgramRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    // The loop ends when fread returns 0, so the output is drained before pclose waits for the
    // program; waiting first could hang on a full pipe.
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A program ended by a signal has no exit code and gives -1, which matches none of the codes
    // the tests expect.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  // Each call overwrites test.script, but the data folder is the same for every run of one test,
  // so a later `Run` finds what an earlier script saved.
  ProgramRun Script(const std::string& script, const std::string& extra = "") const {
    std::ofstream(dir / "test.script") << script;
    return Run("--headless --script '" + (dir / "test.script").string() + "' " + extra);
  }
};

TEST_F(AdCommandsTest, ScriptSteersFillViewerAndDependencies) {
  // The four settings stand before `initialize` so that they are in force when the ads start.
  // `--trace -` puts the trace into the captured output, where the test can also check what must
  // be absent.
  const ProgramRun run = Script(R"(analytics-dependencies fail
ad-init-delay 0.2
ad-viewer close-early
ad-fill rewarded off
call "Ads Manager" AdsManagerWrapper initialize true
wait 3
call "Ads Manager" AdsManagerWrapper Reward_Coin
frames 1
expect-active "Ads Manager/No Ads Panel" true
call "Ads Manager" AdsManagerWrapper ShowInterstitial
wait 4
expect-event "InterAd"
expect-event "ad_revenue"
)",
                                "--trace -");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(R"("watchedToEnd":false)"), std::string::npos) << "the viewer closed early";
  EXPECT_EQ(run.output.find("ad_impression"), std::string::npos) << "event analytics is unavailable";
  EXPECT_EQ(run.output.find("cp-sim-sdk-key"), std::string::npos) << "the SDK key is never traced";
}

TEST_F(AdCommandsTest, RemoteConfigCommandDeliversAValue) {
  const ProgramRun run = Script("wait 14\nremote-config InterDelay 45\nframes 2\nexpect-event \"remote_configs_updated\"\n",
                                "--trace -");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(R"(["InterDelay","45"])"), std::string::npos) << run.output;
}

TEST_F(AdCommandsTest, BadArgumentsAreRefusedBeforeTheScriptRuns) {
  // Each line is wrong in its arguments, not its command name. Exit 2 marks a script refused as a
  // whole; a step that fails while running gives 1.
  const std::pair<const char*, const char*> cases[] = {
      {"ad-fill poster on", "unknown ad format"},
      {"ad-fill banner maybe", "on or off"},
      {"ad-viewer sometimes", "complete or close-early"},
      {"ad-init-delay -1", "0 or more"},
      {"analytics-dependencies perhaps", "dependency status"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const ProgramRun run = Script(std::string(line) + "\n");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  }
}

TEST_F(AdCommandsTest, EventsOptionPrintsTheLastRecordedEvents) {
  ASSERT_EQ(Script("call \"Ads Manager\" AdsManagerWrapper initialize true\nwait 15\n").exitCode, 0);
  // This run has no script: it reads the events that the run above left in the same data folder.
  // Each event takes one line, so `--events 2` must print exactly two newlines.
  const ProgramRun run = Run("--events 2");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 2) << run.output;
  EXPECT_NE(run.output.find(R"("name":"start_push_notifications")"), std::string::npos) << run.output;
  EXPECT_EQ(Run("--events many").exitCode, 2);
}

}  // namespace
