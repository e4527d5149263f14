#pragma once
// Runs the game program on a script from a fresh folder: exit code and everything it printed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace apptest {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

/// Runs `command` through the shell.
inline ProgramRun RunCommand(const std::string& command) {
  ProgramRun run;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("citypatrol-run-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ProgramTest() { std::filesystem::create_directories(dir); }
  ~ProgramTest() override { std::filesystem::remove_all(dir); }

  /// Writes `script` and runs it headless in `scene` with a data folder of its own.
  ProgramRun Execute(const std::string& script, const std::string& extra = "", const std::string& scene = "Sample") {
    const auto path = dir / "test.script";
    std::ofstream(path) << script;
    return RunCommand(std::string(CITYPATROL_BINARY) + " --headless --script '" + path.string() + "' --scene " + scene +
                      " --data-dir '" + (dir / "data").string() + "' " + extra);
  }
};

}  // namespace apptest
