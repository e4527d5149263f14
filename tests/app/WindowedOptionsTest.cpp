// The windowed program's options, and where an installed program finds its content.
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// --script alone is refused, but it passes beside --screenshot or --benchmark-frames. Well-formed
// values are also held to a range: 10x10 is refused as a size, and 0.1 and 2 as render scales.
TEST(WindowedOptionsTest, ScreenshotSizeAndBenchmarkOptionsAreChecked) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // "" when the line is fine
  };
  const Case cases[] = {
      {{"--screenshot", "a.png", "--after", "2.5", "--size", "800x600", "--scene", "Sample"}, ""},
      {{"--screenshot", "a.png", "--script", "s.script"}, ""},
      {{"--benchmark-frames", "600"}, ""},
      {{"--benchmark-frames", "600", "--script", "drive.script"}, ""},
      {{"--after", "-1"}, "--after needs a number of seconds"},
      {{"--after", "soon"}, "--after needs a number of seconds"},
      {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
      {{"--size", "800x600x2"}, "--size needs WIDTHxHEIGHT"},
      {{"--benchmark-frames", "0"}, "--benchmark-frames needs a whole number"},
      {{"--render-scale", "0.75"}, ""},
      {{"--render-scale", "0.1"}, "--render-scale needs a fraction"},
      {{"--render-scale", "2"}, "--render-scale needs a fraction"},
      {{"--render-scale", "half"}, "--render-scale needs a fraction"},
      {{"--script", "s.script"}, "--script needs --headless"},
  };
  for (const Case& c : cases) {
    // Reads the first argument, so a case with an empty list must not be added to this table.
    SCOPED_TRACE(c.args[0]);
    std::string error;
    const auto options = app::ParseOptions(c.args, error);
    // An empty error text marks a line that must be accepted, so one field gives both the verdict
    // and the message.
    EXPECT_EQ(options.has_value(), *c.error == '\0') << error;
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::string error;
  const auto options = app::ParseOptions({"--screenshot", "a.png", "--after", "2.5", "--size", "800x600"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, app::Options::Mode::Windowed);
  EXPECT_DOUBLE_EQ(options->screenshotAfter, 2.5);
  EXPECT_EQ(options->windowWidth, 800);
  EXPECT_EQ(options->windowHeight, 600);
  // No content folder was given on the line, so the parser must supply one itself.
  EXPECT_FALSE(options->contentDir.empty());
}

// A content folder that exists is kept wherever the program lies. Otherwise the path follows from
// the program's own: /opt/cp/bin/citypatrol loses bin/citypatrol and gains
// share/citypatrol/content.
TEST(WindowedOptionsTest, AnInstalledProgramFindsTheContentInstalledBesideIt) {
  EXPECT_EQ(app::ContentDirectoryFor(CITYPATROL_CONTENT_DIR, "/usr/bin/citypatrol"), CITYPATROL_CONTENT_DIR);
  EXPECT_EQ(app::ContentDirectoryFor("/nonexistent/build/content", "/usr/bin/citypatrol"), "/usr/share/citypatrol/content");
  EXPECT_EQ(app::ContentDirectoryFor("/nonexistent/build/content", "/opt/cp/bin/citypatrol"),
            "/opt/cp/share/citypatrol/content");
}

}  // namespace
