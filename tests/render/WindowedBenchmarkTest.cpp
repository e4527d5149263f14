// The windowed benchmark, scripted and not: its figures are of the frames measured, and no
// frame's game logic can outlast the frame.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/MissingTool.h"

namespace {

namespace fs = std::filesystem;

// Runs the game's benchmark under a virtual display and checks the figures it prints against each
// other, once played and once driven by a script. Benchmark starts the process and returns its
// exit code and text in a Finished; the test then picks the numbers out with regular expressions,
// so the wording of the printed lines must match them.
struct Finished {
  int exitCode = -1;
  std::string output;
};

// Output and errors are read as one text until the process closes the pipe, and only then is its
// status collected. The exit code stays -1 if it did not exit by itself.
Finished Benchmark(const std::string& args) {
  const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_AUDIODRIVER=dummy " +
                              std::string(CITYPATROL_BINARY) + " --size 640x360 --benchmark-frames 30 " + args + " 2>&1";
  Finished run;
  std::FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(WindowedBenchmarkTest, LogicFiguresLieWithinTheFrameFiguresOnBothPaths) {
  if (!CITYPATROL_WINDOWED_TESTS) GTEST_SKIP() << "windowed tests are left out of the sanitizer build";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    SKIP_FOR_MISSING("Xvfb is not installed (scripts/bootstrap installs xvfb and xauth)");
  }
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("citypatrol-windowed-benchmark-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // a second of frames before the last thirty: the figures must be of those thirty alone
  std::ofstream(dir / "wait.script") << "wait 1\n";
  struct Case {
    const char* name;
    std::string args;
  };
  const Case cases[] = {
      {"played", "--scene Sample --data-dir '" + (dir / "played").string() + "'"},
      {"scripted", "--scene Sample --script '" + (dir / "wait.script").string() + "' --data-dir '" +
                       (dir / "scripted").string() + "'"},
  };
  const std::regex frames(R"(frames: (\d+) at)");
  const std::regex frameTime(R"(frame time: median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms, worst ([0-9.]+) ms)");
  const std::regex logic(R"(game logic and physics: median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished run = Benchmark(c.args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::smatch count, frame, update;
    ASSERT_TRUE(std::regex_search(run.output, count, frames)) << run.output;
    ASSERT_TRUE(std::regex_search(run.output, frame, frameTime)) << run.output;
    ASSERT_TRUE(std::regex_search(run.output, update, logic)) << run.output;
    EXPECT_EQ(count[1], "30");
    // Logic is part of its frame, so its median cannot exceed the frames' median. Its 99th
    // percentile is held only against the worst frame, the third group.
    EXPECT_LE(std::stod(update[1]), std::stod(frame[1])) << run.output;
    EXPECT_LE(std::stod(update[2]), std::stod(frame[3])) << run.output;
    EXPECT_EQ(run.output.find("more game logic than the whole frame"), std::string::npos) << run.output;
  }
  fs::remove_all(dir);
}

}  // namespace
