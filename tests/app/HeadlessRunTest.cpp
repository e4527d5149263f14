// The headless program end to end: exit codes, messages and replayable traces.
#include <sqlite3.h>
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
    // An empty message is found at position 0 of any output, so the passing case needs no branch
    // of its own.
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
  // The reported length can be worked out: 5 bytes of "wait ", 1048576 nines and the final x make
  // 1048582, with the newline left out.
  const ProgramRun run = Execute("wait " + std::string(1 << 20, '9') + "x\n");
  EXPECT_EQ(run.exitCode, 2) << run.output.substr(0, 400);
  // The program must not echo the megabyte back. The messages of this test cut the output to 400
  // bytes for the same reason, so that a failure stays readable.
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
  // Each text breaks one rule of one file, and the expected problem names the file and, for JSON
  // that can be read, the path of the bad value. 1e309 and 1e400 are beyond the range of a double,
  // so the whole file counts as malformed and the path is just "/".
  const Case cases[] = {
      {"config/ads.json", R"({"initDelay": 1e309})", "config/ads.json: /: malformed JSON"},
      {"config/ads.json", R"({"initDelay": -5})", "config/ads.json: /initDelay: expected a number"},
      {"config/analytics.json", R"({"dependencies": 1e400})", "config/analytics.json: /: malformed JSON"},
      {"config/links.json", R"({"AccountLink": 7})", "config/links.json: /AccountLink"},
      {"build.json", R"({"scenes": []})", "build.json: /scenes: lists no scene"},
      {"config/links.json",
       R"j({"AccountLink": "javascript:alert(1)", "PrivacyPolicyLink": "https://a.example/p", "ThisGameLink": "https://a.example/?id="})j",
       "config/links.json: /AccountLink: cannot be opened: only http:// and https:// addresses are opened"},
      {"config/links.json",
       R"({"AccountLink": "https://a.example/", "PrivacyPolicyLink": "file:///etc/passwd", "ThisGameLink": "https://a.example/?id="})",
       "config/links.json: /PrivacyPolicyLink: cannot be opened"},
      {"config/storage.json", R"({"eventLogRows": 0})", "config/storage.json: /eventLogRows: expected the number"},
      {"textures/road.png", "\x89PNG\r\n\x1a\n but the rest is not an image",
       "asset \"textures/road.png\": cannot be decoded as an image"},
  };
  const std::filesystem::path game = CITYPATROL_CONTENT_DIR;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // the game's content with one file replaced: its folder is copied, the rest linked
    const auto content = dir / "content";
    const std::filesystem::path replaced = c.file;
    // The first part of the path decides what is copied: "config" for config/ads.json, but
    // "build.json" itself for the file at the top.
    const auto folder = *replaced.begin();
    std::filesystem::remove_all(content);
    std::filesystem::create_directories(content);
    // The folder of the replaced file has to be a real copy, because writing through a link would
    // change the game's own content. When the replaced file is build.json, neither branch takes
    // it, and it is simply left out until it is written below.
    for (const auto& entry : std::filesystem::directory_iterator(game)) {
      if (entry.path().filename() == folder && entry.is_directory())
        std::filesystem::copy(entry.path(), content / folder, std::filesystem::copy_options::recursive);
      else if (entry.path().filename() != folder)
        std::filesystem::create_symlink(entry.path(), content / entry.path().filename());
    }
    // For build.json there is nothing to remove yet; `remove` then returns false and does not
    // throw.
    std::filesystem::remove(content / c.file);
    std::ofstream(content / c.file) << c.text;

    ProgramRun run;
    std::FILE* pipe = popen((std::string(CITYPATROL_BINARY) + " --validate --content '" + content.string() + "' 2>&1").c_str(), "r");
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // Validation that finds a problem exits with 1. A run ended by a signal fails here too, since
    // WIFEXITED is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << run.output;
    EXPECT_NE(run.output.find(c.problem), std::string::npos) << run.output;
  }
}

// A script the program cannot take is one line naming the file and the real cause, and exit 2.
TEST_F(HeadlessRunTest, AnUnreadableScriptIsOneClearLineAndExitTwo) {
  struct Case {
    const char* name;
    std::string script;  // a path, or the text of test.script when `text` is set
    bool text;
    int exitCode;
    std::string message;
  };
  const std::string folder = dir.string();
  // The NUL case gives its length because a plain literal would end at the NUL: 9 bytes for the
  // first line, then "wa", the NUL and "it 1" with its newline make 17. Columns count from 1, so
  // the NUL after "wa" is at column 3. /dev/zero never ends, so the program can only refuse it by
  // stopping at a size limit.
  const Case cases[] = {
      {"a folder", folder, false, 2, "cannot read the script " + folder + ": it is a folder, not a file"},
      {"an endless device", "/dev/zero", false, 2, "cannot read the script /dev/zero: it is larger than 16 MiB"},
      {"a missing file", folder + "/none.script", false, 2, "cannot open the file: No such file or directory"},
      {"a NUL byte", std::string("wait 0.1\nwa\0it 1\n", 17), true, 2, "test.script:2: a NUL byte at column 3"},
      {"a control character", "wait 0.1\nwait\x01 1\n", true, 2, "test.script:2: the control character 0x01 at column 5"},
      {"a byte-order mark inside", "wait 0.1\n\xEF\xBB\xBFwait 1\n", true, 2,
       "test.script:2: a UTF-8 byte-order mark (EF BB BF) at column 1"},
      {"a byte-order mark at the start is no part of the first line", "\xEF\xBB\xBFwait 0.1\n", true, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `Execute` writes its text to test.script, so the cases that are about the path itself build
    // their own command, with the same scene and data folder.
    const ProgramRun run =
        c.text ? Execute(c.script)
               : apptest::RunCommand(std::string(CITYPATROL_BINARY) + " --headless --scene Sample --script '" + c.script +
                                     "' --data-dir '" + (dir / "data").string() + "'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    // A refused script must not also report success.
    if (c.exitCode == 2) {
      EXPECT_EQ(run.output.find("all expectations held"), std::string::npos) << run.output;
    }
  }
}

// Another process holds the save file locked all through a run of the splash, whose log
// switch is off: the failed save still reaches stderr, the player sees the notice, no write
// waits for the lock, and at exit the run names what it could not save and fails.
TEST_F(HeadlessRunTest, ARunThatCannotSaveTellsThePlayerAndFailsAtExit) {
  ASSERT_EQ(Execute("wait 0.1\n", "--scene Splash").exitCode, 0);  // the data folder and its files exist
  sqlite3* other = nullptr;
  // sqlite3_open would create a missing file, so the run above has to come first: this way the
  // lock is on the database the game itself made.
  ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
  // BEGIN EXCLUSIVE takes the lock at once rather than at the first write, and it is held until
  // the COMMIT after the run.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string script = "wait 0.5\n";
  // Twenty changes spread over one second of game time give the program many chances to save under
  // the lock. The last value set is 19, and `expect-pref` must still find it although nothing
  // reached the file.
  for (int i = 0; i < 20; ++i) script += "pref-set Coins " + std::to_string(i) + "\nwait 0.05\n";
  script += "expect-active \"Save Notice/Label\" true\nexpect-text \"Save Notice/Label\" \"PROGRESS CANNOT BE SAVED RIGHT NOW\"\n"
            "expect-pref Coins 19\n";
  const ProgramRun run = Execute(script, "--scene Splash");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The steps all hold, so the 1 comes from the values left unsaved at exit; the checks below tell
  // this apart from a failed step.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("[error] prefs: cannot save"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("could not be saved to"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"Coins\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("step(s) failed"), std::string::npos) << "every expectation held: " << run.output;
  EXPECT_EQ(run.output.find("[info]"), std::string::npos) << "the game's own chatter stays off: " << run.output;
}

TEST_F(HeadlessRunTest, SecondProcessOnTheDataFolderSaysItSavesNothing) {
  // the first run holds the data folder until it is killed; the splash switches the second's log off
  const auto first = dir / "first.script";
  {
    std::ofstream script(first);
    // One `wait` takes at most 3600 seconds, so the long run is made of a thousand of them.
    for (int i = 0; i < 1000; ++i) script << "wait 3600\n";  // the sample scene runs an hour in a blink
  }
  // The trailing `&` leaves the program running after the shell ends, and `echo $!` prints its
  // process id. The program's own output goes to /dev/null so that the id is all there is to read
  // from the pipe.
  const std::string command = std::string(CITYPATROL_BINARY) + " --headless --script '" + first.string() +
                              "' --scene Sample --data-dir '" + (dir / "data").string() + "' >/dev/null 2>&1 & echo $!";
  std::FILE* pipe = popen(command.c_str(), "r");
  int holder = 0;
  ASSERT_EQ(std::fscanf(pipe, "%d", &holder), 1);
  pclose(pipe);
  // Waits up to 5 seconds, in steps of 10 ms, for the lock file to appear. Without this the second
  // run could reach the data folder first and save as usual.
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "data" / ".lock"); ++i) usleep(10000);
  const ProgramRun run = Execute("pref-set Coins 7\nwait 0.1\n", "--scene Splash");
  // The holder is killed only after the second run has ended, so the folder stays taken for the
  // whole of it.
  kill(holder, SIGKILL);
  // Saving nothing because another process holds the folder is reported but is no failure, unlike
  // a save that fails.
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("another process of the game (" + std::to_string(holder) + ")"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("this run saves nothing"), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, SameScriptGivesTheSameTraceTwice) {
  const struct {
    const char* script;
    const char* scene;
    const char* extra;
  } cases[] = {
      {"wait 0.3\nclick \"Canvas/Open Button\"\nwait 0.2\nclick \"Canvas/Info Panel/Close Button\"\n", "Sample", ""},
      // busy traffic round the patrol car as it drives up the avenue and into a car sent ahead
      {"ad-fill interstitial off\nwait 0.5\nclick \"Game UI/Instructions Panel/OK\"\nteleport PoliceMan 6.4 0 6.3 90\n"
       "wait 0.3\nclick \"Vehicle UI/Get In Car\"\nwait 5.5\naxis Vertical 1\nwait 1\ntraffic-car 8 75\nwait 8\n",
       "Gameplay11", "--traffic busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    // The fixed seed gives both runs the same random choices, and the trace goes into the captured
    // output, so the comparison below covers every record as well as the messages.
    const std::string extra = std::string("--trace - --seed 3 ") + c.extra;
    const ProgramRun first = Execute(c.script, extra, c.scene);
    // Both runs use the same data folder, so the second starts with whatever the first one saved
    // there.
    const ProgramRun second = Execute(c.script, extra, c.scene);
    EXPECT_EQ(first.exitCode, 0) << first.output;
    // Two empty outputs would be equal and prove nothing.
    EXPECT_FALSE(first.output.empty());
    EXPECT_EQ(first.output, second.output);
  }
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
  // Starts the program directly rather than through `RunCommand`, because wait4 gives the resource
  // usage of the child it waits for, and here that child is the program itself and not a shell.
  const auto peakKilobytes = [&](int seconds) {
    const auto path = dir / ("wait" + std::to_string(seconds) + ".script");
    std::ofstream(path) << "wait " << seconds << "\n";
    // These strings are built before the fork, so the child has little left to do before execl
    // replaces it.
    const std::string script = path.string(), data = (dir / "data").string();
    const pid_t child = fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stderr);
      execl(CITYPATROL_BINARY, CITYPATROL_BINARY, "--headless", "--scene", "Gameplay11", "--script", script.c_str(),
            "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. The child must leave here, or it would go on as a second
      // copy of the test program; the 127 then fails the parent's check.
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
  // Only the ratio matters, whatever the unit: a peak of 100000 at 20 s allows at most 110000 at
  // 600 s.
  EXPECT_LE(late, early * 1.1) << "peak " << early << " kB at 20 s, " << late << " kB at 600 s";
}

TEST_F(HeadlessRunTest, BadCommandLineIsExitTwo) {
  // "1e-300" is a valid number but far too small for a frame time, so it must be refused with the
  // same message as a word.
  for (const char* dt : {"nope", "1e-300"}) {
    const ProgramRun run = Execute("wait 1\n", std::string("--dt ") + dt);
    EXPECT_EQ(run.exitCode, 2) << dt;
    EXPECT_NE(run.output.find("--dt needs a frame time"), std::string::npos) << run.output;
  }
}

}  // namespace
