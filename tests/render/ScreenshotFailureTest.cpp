// A screenshot the window cannot write is one line saying why, and a failed run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the game under a virtual display with a screenshot path in a directory that does not exist,
// reads its output to the end, then checks the exit code and the message. It is skipped where
// windowed tests are off or xvfb-run cannot be found.
TEST(ScreenshotFailureTest, AScreenshotThatCannotBeWrittenSaysWhy) {
  if (!CITYPATROL_WINDOWED_TESTS) GTEST_SKIP() << "windowed tests are left out of the sanitizer build";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  const std::string data = testing::TempDir() + "citypatrol-shot-failure";
  const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_AUDIODRIVER=dummy " +
                              std::string(CITYPATROL_BINARY) +
                              " --size 640x360 --scene Sample --after 0 --screenshot /nonexistent/x.png --data-dir '" +
                              data + "' 2>&1";
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not an exit code; WEXITSTATUS has a meaning only once WIFEXITED
  // holds.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
  EXPECT_NE(output.find("cannot write the screenshot /nonexistent/x.png: No such file or directory"), std::string::npos)
      << output;
}

}  // namespace
