// The headless program end to end: exit codes, messages and replayable traces.
#include <sys/resource.h>
#include <unistd.h>

#include "ProgramRun.h"

namespace {

using HeadlessRunTest = apptest::ProgramTest;
using apptest::ProgramRun;

TEST_F(HeadlessRunTest, ExitCodesTellPassFailAndBadScript) {
  struct Case {
    const char* name;
    const char* script;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"all expectations hold", "expect-scene Sample\nexpect-active \"Canvas/Info Panel\" false\n", 0, ""},
      {"failed expectation", "wait 0.1\nexpect-active \"Canvas/Info Panel\" true\n", 1,
       "test.script:2: expect-active: expected true, found false"},
      {"missing object", "expect-text Canvas/Nothing \"x\"\n", 1, "expected a text at \"Canvas/Nothing\", found no object"},
      {"bad line", "wait 1\nfly away\n", 2, "test.script:2: unknown command \"fly\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Execute(c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

TEST_F(HeadlessRunTest, FailedStepShowsTheErrorsTheSwitchedOffLogHid) {
  // the splash switches the log off outside the editor; the reason must still reach stderr
  const ProgramRun run = Execute("wait 0.1\nload Nowhere\n", "--scene Splash");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("[error] cannot load scene \"Nowhere\": no such scene"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("test.script:2: load: expected scene \"Nowhere\""), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, HugeBadLineIsEchoedShort) {
  const ProgramRun run = Execute("wait " + std::string(1 << 20, '9') + "x\n");
  EXPECT_EQ(run.exitCode, 2) << run.output.substr(0, 400);
  EXPECT_LT(run.output.size(), 1000u) << run.output.substr(0, 400);
  EXPECT_NE(run.output.find("test.script:1: the line is longer than 65536 bytes (1048582 bytes)"), std::string::npos)
      << run.output.substr(0, 400);
}

TEST_F(HeadlessRunTest, ValidateReadsTheSettingsAndTheBuildListAsTheGameDoes) {
  struct Case {
    const char* file;
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"config/ads.json", R"({"initDelay": 1e309})", "config/ads.json: /: malformed JSON"},
      {"config/ads.json", R"({"initDelay": -5})", "config/ads.json: /initDelay: expected a number"},
      {"config/analytics.json", R"({"dependencies": 1e400})", "config/analytics.json: /: malformed JSON"},
      {"config/links.json", R"({"AccountLink": 7})", "config/links.json: /AccountLink"},
      {"build.json", R"({"scenes": []})", "build.json: /scenes: lists no scene"},
  };
  const std::filesystem::path game = CITYPATROL_CONTENT_DIR;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // the game's content with one file replaced
    const auto content = dir / "content";
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content / "config");
    for (const auto& entry : std::filesystem::directory_iterator(game))
      if (entry.path().filename() != "config") std::filesystem::create_symlink(entry.path(), content / entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator(game / "config"))
      std::filesystem::copy_file(entry.path(), content / "config" / entry.path().filename());
    std::filesystem::remove(content / c.file);
    std::ofstream(content / c.file) << c.text;

    ProgramRun run;
    std::FILE* pipe = popen((std::string(CITYPATROL_BINARY) + " --validate --content '" + content.string() + "' 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << run.output;
    EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
  }
}

TEST_F(HeadlessRunTest, SecondProcessOnTheDataFolderSaysItSavesNothing) {
  // the first run holds the data folder until it is killed; the splash switches the second's log off
  const auto first = dir / "first.script";
  {
    std::ofstream script(first);
    for (int i = 0; i < 1000; ++i) script << "wait 3600\n";  // the sample scene runs an hour in a blink
  }
  const std::string command = std::string(CITYPATROL_BINARY) + " --headless --script '" + first.string() +
                              "' --scene Sample --data-dir '" + (dir / "data").string() + "' >/dev/null 2>&1 & echo $!";
  std::FILE* pipe = popen(command.c_str(), "r");
  int holder = 0;
  ASSERT_EQ(std::fscanf(pipe, "%d", &holder), 1);
  pclose(pipe);
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "data" / ".lock"); ++i) usleep(10000);
  const ProgramRun run = Execute("pref-set Coins 7\nwait 0.1\n", "--scene Splash");
  kill(holder, SIGKILL);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("another process of the game (" + std::to_string(holder) + ")"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("this run saves nothing"), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, SameScriptGivesTheSameTraceTwice) {
  const std::string script = "wait 0.3\nclick \"Canvas/Open Button\"\nwait 0.2\nclick \"Canvas/Info Panel/Close Button\"\n";
  const ProgramRun first = Execute(script, "--trace - --seed 3");
  const ProgramRun second = Execute(script, "--trace - --seed 3");
  EXPECT_EQ(first.exitCode, 0) << first.output;
  EXPECT_FALSE(first.output.empty());
  EXPECT_EQ(first.output, second.output);
}

// Something kept per frame (a record of every log line, say) shows as a peak that grows with
// the length of the run: ten minutes of a game scene end within 10% of the peak at 20 s.
TEST_F(HeadlessRunTest, TenMinutesOfAGameSceneKeepTheirMemoryFlat) {
// gcc says so with __SANITIZE_ADDRESS__, clang through __has_feature
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds on to freed memory";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the address sanitizer holds on to freed memory";
#endif
#endif
  const auto peakKilobytes = [&](int seconds) {
    const auto path = dir / ("wait" + std::to_string(seconds) + ".script");
    std::ofstream(path) << "wait " << seconds << "\n";
    const std::string script = path.string(), data = (dir / "data").string();
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stderr);
      execl(CITYPATROL_BINARY, CITYPATROL_BINARY, "--headless", "--scene", "Gameplay11", "--script", script.c_str(),
            "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the " << seconds << " s run failed";
    return static_cast<double>(usage.ru_maxrss);
  };
  const double early = peakKilobytes(20);
  const double late = peakKilobytes(600);
  EXPECT_LE(late, early * 1.1) << "peak " << early << " kB at 20 s, " << late << " kB at 600 s";
}

TEST_F(HeadlessRunTest, BadCommandLineIsExitTwo) {
  for (const char* dt : {"nope", "1e-300"}) {
    const ProgramRun run = Execute("wait 1\n", std::string("--dt ") + dt);
    EXPECT_EQ(run.exitCode, 2) << dt;
    EXPECT_NE(run.output.find("--dt needs a frame time"), std::string::npos) << run.output;
  }
}

}  // namespace
