/*
 * Checks how text becomes a script or a set of options, by calling the parsing functions directly
 * and running no game. A line is first split into words, then the words are checked against the
 * registered commands, which gives either parsed lines or errors that name the file and line. The
 * script tests therefore need the commands to be registered first, which their fixture does; the
 * options test has no such need and uses no fixture.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"

namespace {

class ScriptTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so this call is repeated within one process and must
  // stay harmless when the commands are already there.
  ScriptTest() { app::AddAllCommands(); }
};

TEST_F(ScriptTest, TokenizerHonoursQuotesEscapesAndComments) {
  std::string error;
  // In the raw string, `\"` and `\\` reach the tokenizer as written; it must turn them into a
  // quote and a backslash, and drop all from the `#` on.
  auto words = app::Tokenize(R"(click "Canvas/Pause Panel" say "a \"b\" \\c" # trailing)", error);
  ASSERT_TRUE(words);
  EXPECT_EQ(*words, (std::vector<std::string>{"click", "Canvas/Pause Panel", "say", "a \"b\" \\c"}));
  EXPECT_FALSE(app::Tokenize(R"(expect-text X "open)", error));
  EXPECT_EQ(error, "unclosed quote");
}

TEST_F(ScriptTest, GoodScriptParsesEveryCommand) {
  const auto result = app::ParseScript(
      "# comment\n\nwait 0.5\nframes 3\npress F\ntap Space\nrelease F\naxis \"Mouse X\" -1\n"
      "click \"Canvas/Resume\"\nexpect-text \"Canvas/Timer\" \"01 : 00\"\nteleport Player 1 2 3 90\nload \"Main Menu\"\napp-pause\napp-resume\n"
      "expect-active A true\nexpect-pref Coins 10\nexpect-log \"x y\"\nexpect-event Level_1\nexpect-scene Loading\n"
      "call A SceneObject SetActive false\n",
      "good.script");
  EXPECT_TRUE(result.errors.empty()) << result.errors.front();
  ASSERT_EQ(result.lines.size(), 18u);
  EXPECT_EQ(result.lines.front().line, 3);
  // `args` holds only what follows the command's name, with the quotes removed.
  EXPECT_EQ(result.lines[5].args, (std::vector<std::string>{"Mouse X", "-1"}));
}

TEST_F(ScriptTest, BadLinesAreNamedWithTheirNumber) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"wait", "usage: wait SECONDS"},
      {"wait soon", "must be a number"},
      {"wait -1", "negative"},
      {"wait 1e30", "more than 3600 seconds"},
      {"frames 2000000000", "more than 1000000 frames"},
      {"frames 2.5", "must be a whole number"},
      {"press NoSuchKey", "unknown key"},
      {"axis Sideways 1", "unknown axis"},
      {"expect-active A maybe", "must be true or false"},
      {"teleport A 1 2", "usage: teleport"},
      {"call A NoSuchType Run", "unknown component type"},
      {"call A SceneObject Explode", "only SetActive"},
      {"call A SceneObject SetActive", "takes true or false"},
      {"call A SceneObject SetActive perhaps", "must be true or false"},
      {"expect-text A \"open", "unclosed quote"},
      {"wait nan", "must be a number"},
      {"set A NoSuchType x 1", "unknown component type"},
      {"set A Button nothing 1", "has no field"},
      {"set A Button interactable tru", "the value of Button.interactable: expected true or false"},
      {"set A Image color [1,2]", "expected a list of 4 numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto result = app::ParseScript(std::string("wait 1\n") + c.line + "\n", "bad.script");
    ASSERT_EQ(result.errors.size(), 1u);
    // `rfind` with position 0 can match only at the start, so the file and line must open the
    // message.
    EXPECT_EQ(result.errors[0].rfind("bad.script:2: ", 0), 0u) << result.errors[0];
    EXPECT_NE(result.errors[0].find(c.reason), std::string::npos) << result.errors[0];
  }
}

TEST(OptionsTest, CommandLineIsCheckedWhole) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* error;
  };
  // `--headless` and `--script` need each other, so either one alone is refused.
  const Case cases[] = {
      {{}, true, ""},
      {{"--headless", "--script", "a.script", "--seed", "7", "--dt", "0.02", "--trace", "-"}, true, ""},
      {{"--headless"}, false, "--headless needs --script"},
      {{"--script", "a.script"}, false, "--script needs --headless"},
      {{"--seed", "x"}, false, "--seed needs a whole number"},
      {{"--dt", "0"}, false, "--dt needs a frame time"},
      {{"--data-dir"}, false, "--data-dir needs a value"},
      {{"--fly"}, false, "unknown option"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto options = app::ParseOptions(c.args, error);
    EXPECT_EQ(options.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  std::string error;
  const auto options = app::ParseOptions({"--headless", "--script", "s", "--seed", "7", "--editor"}, error);
  // Stops the test here if parsing failed, since the lines below dereference the result.
  ASSERT_TRUE(options);
  EXPECT_EQ(options->mode, app::Options::Mode::Headless);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_TRUE(options->editor);
}

}  // namespace
