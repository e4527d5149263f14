// A session played in the real window under Xvfb with X key and mouse events, recorded with
// --record, replays headless to the same end: the recording's own closing expectations hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/MissingTool.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing log only leaves a failure
// message blank and a missing recording fails the searches below.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WindowedRecordTest, APlayedSessionReplaysHeadlessToTheSameEnd) {
  if (!CITYPATROL_WINDOWED_TESTS) GTEST_SKIP() << "windowed tests are left out of the sanitizer build";
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
    SKIP_FOR_MISSING("Xvfb or xdotool is not installed (scripts/bootstrap installs them)");
  }
  // The process id keeps runs going on at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("citypatrol-windowed-record-" + std::to_string(getpid()));
  // Ids come round again and a failed ASSERT below returns before the cleanup, so an old folder
  // may still be here.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path recording = dir / "session.script";
  // The single quotes let paths hold spaces, though not a single quote; the outer shell does the
  // redirect, so the log also catches what xvfb-run itself prints.
  const std::string played = "xvfb-run -a -s '-screen 0 1280x720x24' env SDL_AUDIODRIVER=dummy sh '" +
                             std::string(CITYPATROL_RENDER_TEST_DATA) + "/record_session.sh' '" + CITYPATROL_BINARY + "' '" +
                             (dir / "played").string() + "' '" + recording.string() + "' > '" + (dir / "played.log").string() +
                             "' 2>&1";
  ASSERT_EQ(std::system(played.c_str()), 0) << Read(dir / "played.log");
  const std::string script = Read(recording);
  // the real events arrived: the tap on OK, the keys held
  EXPECT_NE(script.find("click \"Game UI/Instructions Panel/OK\""), std::string::npos) << script;
  EXPECT_NE(script.find("press W"), std::string::npos) << script;
  EXPECT_NE(script.find("release D"), std::string::npos) << script;
  // The replay is judged by its exit code alone, so without a recorded expectation it could pass
  // having compared nothing.
  EXPECT_NE(script.find("expect-position PoliceMan"), std::string::npos) << script;

  // A data folder of its own keeps the replay from starting on whatever the played session saved.
  const std::string replay = std::string(CITYPATROL_BINARY) + " --headless --scene Gameplay11 --script '" + recording.string() +
                             "' --data-dir '" + (dir / "replayed").string() + "' > '" + (dir / "replay.log").string() + "' 2>&1";
  EXPECT_EQ(std::system(replay.c_str()), 0) << Read(dir / "replay.log") << script;
  fs::remove_all(dir);
}

}  // namespace
