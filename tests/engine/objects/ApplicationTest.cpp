#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/objects/Application.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Record {
  std::string kind;
  Json fields;
};

// Application state back to defaults, with the trace records and error lines of the case.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    listener_ = Trace::AddListener([this](const std::string& kind, const Json& fields) {
      records_.push_back({kind, fields});
    });
    sink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Error) errors_.emplace_back(message);
    });
  }

  void TearDown() override {
    Trace::RemoveListener(listener_);
    Log::RemoveSink(sink_);
    Application::Reset();
  }

  std::vector<Record> records_;
  std::vector<std::string> errors_;
  int listener_ = 0;
  int sink_ = 0;
};

TEST_F(ApplicationTest, DefaultsAndReset) {
  Application::SetDevelopmentMode(true);
  Application::SetIdentifier("com.example.other");
  Application::SetHeadless(false);
  Application::SetTargetFrameRate(30);
  Application::SetScreenRefreshRate(120);
  Application::Quit();
  Application::Reset();
  EXPECT_FALSE(Application::IsDevelopmentMode());
  EXPECT_EQ(Application::Identifier(), "com.citypatrol.game");
  EXPECT_TRUE(Application::IsHeadless());
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_EQ(Application::ScreenRefreshRate(), 60);
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, QuitIsRequestedAndTraced) {
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].kind, "quit");
}

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool accepted;
  } cases[] = {
      {"http://example.com", true},
      {"https://example.com/path?q=1&r=2#top", true},
      {"HTTPS://Example.com", true},
      {"https://example.com/a;b$(id)`id`|c", true},  // no shell ever sees it
      {"", false},
      {"http://", false},
      {"https:/example.com", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"httpx://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n[error] forged line", false},
      {"https://example.com/\x7f", false},
      {"https://ex\xc3\xa4mple.com", false},
      {"https://example.com/\xff", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Json(c.url).dump(-1, ' ', false, Json::error_handler_t::replace));
    records_.clear();
    errors_.clear();
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(errors_.empty());
      ASSERT_EQ(records_.size(), 1u);
      EXPECT_EQ(records_[0].kind, "url");
      EXPECT_EQ(records_[0].fields.value("url", ""), c.url);
    } else {
      EXPECT_TRUE(records_.empty());
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0].find('\n'), std::string::npos) << "one line: " << errors_[0];
    }
  }
}

TEST_F(ApplicationTest, APlatformsOpenerGetsAcceptedAddressesOutsideHeadlessMode) {
  std::vector<std::string> opened;
  Application::SetURLOpener([&](const std::string& url) { opened.push_back(url); });
  Application::OpenURL("https://example.com/headless");
  Application::SetHeadless(false);
  Application::OpenURL("https://example.com/page?id=1");
  Application::OpenURL("javascript:alert(1)");
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/page?id=1"});
  EXPECT_EQ(errors_.size(), 1u) << "the refused address";
}

// A stand-in xdg-open on PATH that writes its arguments to a file, to see what the
// windowed mode really starts.
class LaunchTest : public ApplicationTest {
 protected:
  void SetUp() override {
    ApplicationTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "launch-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "bin");
    out_ = dir_ / "arguments";
    const fs::path script = dir_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out_.string() << ".part'\nmv '"
                          << out_.string() << ".part' '" << out_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    if (const char* path = std::getenv("PATH")) oldPath_ = path;
    Application::SetHeadless(false);
  }

  void TearDown() override {
    if (oldPath_) {
      setenv("PATH", oldPath_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    ApplicationTest::TearDown();
  }

  // Our children still in the process table (zombies included).
  static int ChildCount() {
    int count = 0;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // pid (comm) state ppid ...; comm may hold spaces, so read after the last ')'
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::string state, ppid;
      std::istringstream(line.substr(close + 1)) >> state >> ppid;
      if (ppid == parent) ++count;
    }
    return count;
  }

  // Waits (generously) for a condition that another process makes true.
  template <typename Condition>
  static bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  fs::path dir_;
  fs::path out_;
  std::optional<std::string> oldPath_;
};

TEST_F(LaunchTest, StartsXdgOpenWithTheAddressAsOneArgumentAndReapsIt) {
  setenv("PATH", ((dir_ / "bin").string() + ":/usr/bin:/bin").c_str(), 1);
  const std::string url = "https://example.com/a;touch${IFS}pwned&b=$(id)|c`id`'\"";
  ASSERT_TRUE(Application::OpenURL(url));
  ASSERT_TRUE(Eventually([&] { return fs::exists(out_); })) << "xdg-open was not started";
  std::ifstream in(out_);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, "1\n" + url + "\n");
  EXPECT_TRUE(Eventually([] { return ChildCount() == 0; })) << "the finished xdg-open was not reaped";
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].kind, "url");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(LaunchTest, MissingXdgOpenIsOneErrorLine) {
  fs::create_directory(dir_ / "empty");
  setenv("PATH", (dir_ / "empty").string().c_str(), 1);
  EXPECT_TRUE(Application::OpenURL("https://example.com"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("xdg-open"), std::string::npos) << errors_[0];
  EXPECT_EQ(records_.size(), 1u) << "the attempt is still traced";
}

}  // namespace
}  // namespace engine
