/*
 * Checks the animator from graph text to playback. The first tests parse or load graphs without a
 * world; the rest put an Animator on a scene object in a fixture world, step it in frames of 0.02
 * s and compare state, normalized time and blend weight with values worked out by hand. Bad graph
 * text ends up in a ContentReport, while bad calls and failed loads end up in the fixture's errors
 * list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"

using namespace engine;

namespace {

const std::string kOfficer = std::string(CITYPATROL_CONTENT_DIR) + "/animators/officer.json";

AnimatorGraphRef ParseGraph(const std::string& text, ContentReport& report) {
  return AnimatorGraph::Parse(text, "animators/test.json", report);
}

TEST(AnimatorGraphTest, OfficerGraphHasWhatTheBoardingSequencesUse) {
  const AnimatorGraphRef graph = AnimatorGraph::Load(kOfficer);
  ASSERT_NE(graph, nullptr);
  for (const char* state : {"Idle", "Walk", "Run", "Drive Car", "Drive Bike", "Enter Car", "Exit Car"})
    EXPECT_GE(graph->FindState(state), 0) << state;
  const std::vector<std::pair<const char*, AnimatorParameterType>> parameters = {
      {"CarStatus", AnimatorParameterType::Float},  {"DriveCar", AnimatorParameterType::Bool},
      {"BikeStatus", AnimatorParameterType::Float}, {"DriveBike", AnimatorParameterType::Bool},
      {"Forward", AnimatorParameterType::Float},    {"Turn", AnimatorParameterType::Float},
  };
  for (const auto& [name, type] : parameters) {
    const int index = graph->FindParameter(name);
    // An ASSERT, because a negative index cast to size_t would read far outside the parameter
    // list.
    ASSERT_GE(index, 0) << name;
    EXPECT_EQ(graph->Parameters()[static_cast<std::size_t>(index)].type, type) << name;
  }
  EXPECT_EQ(graph->States()[static_cast<std::size_t>(graph->DefaultState())].name, "Idle");
}

// Each text breaks one rule and must give one problem and no graph. The pointer names the
// offending value: a length of 0 gives /states/Idle/length, but a missing length has no value to
// point at, so it gives /states/Idle. An empty pointer stands for the whole document.
TEST(AnimatorGraphTest, MalformedGraphsGiveOneProblemAtTheRightPointer) {
  struct Case {
    const char* text;
    const char* pointer;
    const char* reason;
  };
  // The reason is matched as a substring, so the wording around it may change. 1e309 is valid JSON
  // syntax but above the largest double, about 1.8e308, hence its own overflow message.
  const std::vector<Case> cases = {
      {R"({"defaultState": "Idle", "states": )", "", "malformed JSON"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 1e309}}})", "", "number overflow"},
      {R"([1, 2])", "", "expected a JSON object"},
      {R"({"defaultState": "Idle", "states": {}})", "/states", "at least one state"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"clip": "I"}}})", "/states/Idle", "missing \"length\""},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 0}}})", "/states/Idle/length", "above 0"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": "2"}}})", "/states/Idle/length", "expected a number"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 1, "lop": true}}})", "/states/Idle/lop",
       "unknown field"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 1, "speed": true}}})", "/states/Idle/speed",
       "expected a number"},
      {R"({"defaultState": "Nope", "states": {"Idle": {"length": 1}}})", "/defaultState", "no state \"Nope\""},
      {R"({"states": {"Idle": {"length": 1}}})", "/defaultState", "expected the name"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 1}}, "parameters": {"X": "fast"}})", "/parameters/X",
       "true/false"},
      {R"({"defaultState": "Idle", "states": {"Idle": {"length": 1}}, "layers": []})", "/layers", "unknown key"},
  };
  for (const Case& c : cases) {
    ContentReport report;
    EXPECT_EQ(ParseGraph(c.text, report), nullptr) << c.text;
    ASSERT_EQ(report.Problems().size(), 1u) << c.text;
    const ContentProblem& problem = report.Problems()[0];
    EXPECT_EQ(problem.file, "animators/test.json");
    EXPECT_EQ(problem.pointer, c.pointer) << c.text;
    EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << c.text << ": " << problem.reason;
  }
}

class AnimatorTest : public enginetest::WorldTest {
 protected:
  // Process id and test name keep test programs running side by side out of each other's folder.
  AnimatorTest() {
    dir_ = std::filesystem::temp_directory_path() / ("citypatrol-animator-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  ~AnimatorTest() override { std::filesystem::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  Animator& Officer() {
    auto& animator = SceneObject::Create("Officer").Add<Animator>();
    animator.SetGraph(AnimatorGraph::Load(kOfficer));
    return animator;
  }

  // Hides the base version to fix the step at 0.02 s, so 50 frames make one second.
  void Frames(int count) { enginetest::WorldTest::Frames(count, 0.02); }

 private:
  std::filesystem::path dir_;
};

// The expected value is frames * 0.02 * animator speed * time scale * state speed / clip length.
// Run: 50 frames are 1 s, times 1.2 is 1.2 s of clip, over 0.8 s gives 1.5. Idle: 150 frames are 3
// s, over 2.4 s gives 1.25, so a looping state counts past 1 as well instead of wrapping.
TEST_F(AnimatorTest, NormalizedTimeGrowsWithStateSpeedAnimatorSpeedAndTimeScale) {
  struct Case {
    const char* state;
    float animatorSpeed;
    float timeScale;
    int frames;
    float normalized;
  };
  const std::vector<Case> cases = {
      {"Drive Car", 1.0f, 1.0f, 30, 0.6f},  // 1 s clip
      {"Drive Car", 1.0f, 1.0f, 60, 1.2f},  // keeps growing past the end
      {"Idle", 1.0f, 1.0f, 150, 1.25f},     // looping 2.4 s clip
      {"Run", 1.0f, 1.0f, 50, 1.5f},        // 0.8 s clip at state speed 1.2
      {"Drive Car", 2.0f, 1.0f, 10, 0.4f}, {"Drive Car", 1.0f, 0.5f, 10, 0.1f}, {"Drive Car", 1.0f, 0.0f, 10, 0.0f},
  };
  for (const Case& c : cases) {
    Animator& animator = Officer();
    animator.speed = c.animatorSpeed;
    Time::SetTimeScale(c.timeScale);
    animator.Play(c.state);
    Frames(c.frames);
    const AnimatorStateInfo info = animator.GetCurrentStateInfo();
    EXPECT_TRUE(info.IsName(c.state));
    EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-4f) << c.state << " after " << c.frames;
    Destroy(&animator.GetSceneObject());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, PlayRestartsAtAGivenNormalizedTime) {
  Animator& animator = Officer();
  animator.Play("Drive Car");
  Frames(40);
  animator.Play("Drive Car", 0, 0.0f);
  EXPECT_EQ(animator.GetCurrentStateInfo(0).normalizedTime, 0.0f);
  animator.Play("Drive Bike", -1, 0.5f);
  Frames(5);
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.6f, 1e-4f);
}

// The target state becomes current at once and the weight follows: 5 frames are 0.1 s of the 0.2 s
// fade, so 0.5, and 10 frames finish it. Walk runs on its own clock from the start of the fade,
// here 0.1 s of 1.1 s.
TEST_F(AnimatorTest, CrossFadeSwitchesAtOnceAndBlendsOverItsDuration) {
  Animator& animator = Officer();
  animator.CrossFade("Walk", 0.2f);
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.GetTransitionWeight(), 0.0f);
  Frames(5);
  EXPECT_NEAR(animator.GetTransitionWeight(), 0.5f, 1e-4f);
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 0.1f / 1.1f, 1e-4f);
  Frames(5);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_EQ(animator.GetTransitionWeight(), 1.0f);
  animator.CrossFade("Run", 0.5f);
  // A plain Play in the middle of a fade drops the fade.
  animator.Play("Idle");
  EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirType) {
  Animator& animator = Officer();
  EXPECT_EQ(animator.GetFloat("CarStatus"), 0.0f);
  EXPECT_FALSE(animator.GetBool("DriveCar"));
  animator.SetFloat("CarStatus", 3.0f);
  animator.SetBool("DriveCar", true);
  EXPECT_EQ(animator.GetFloat("CarStatus"), 3.0f);
  EXPECT_TRUE(animator.GetBool("DriveCar"));
  EXPECT_TRUE(errors.empty());
}

// Every bad call must log one line that names the object, and leave state and parameters as set
// here: Walk, and CarStatus at 2.
TEST_F(AnimatorTest, BadCallsAreOneErrorLineAndChangeNothing) {
  Animator& animator = Officer();
  animator.Play("Walk");
  animator.SetFloat("CarStatus", 2.0f);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"unknown state", [&] { animator.Play("Fly"); }, "no state \"Fly\""},
      {"unknown cross-fade state", [&] { animator.CrossFade("Fly", 0.1f); }, "no state \"Fly\""},
      {"unknown parameter", [&] { animator.SetFloat("Speed", 1.0f); }, "no parameter \"Speed\""},
      {"float read as bool", [&] { EXPECT_FALSE(animator.GetBool("CarStatus")); }, "is a float, not a bool"},
      {"bool set as float", [&] { animator.SetFloat("DriveCar", 1.0f); }, "is a bool, not a float"},
      {"other layer", [&] { animator.Play("Idle", 1); }, "no layer 1"},
  };
  for (const Case& c : cases) {
    // Cleared per case, so the count of 1 belongs to this call alone.
    errors.clear();
    c.call();
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.name << ": " << errors[0];
    EXPECT_NE(errors[0].find("\"Officer\""), std::string::npos) << errors[0];
  }
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Walk"));
  EXPECT_EQ(animator.GetFloat("CarStatus"), 2.0f);
  EXPECT_FALSE(animator.GetBool("DriveCar"));
}

TEST_F(AnimatorTest, SwappingTheGraphStartsItFreshAndDropsTheOverride) {
  const std::string rider = Write("rider.json", R"({
    "defaultState": "Ride", "parameters": {"Lean": 0.5},
    "states": {"Ride": {"length": 0.5, "loop": true}}})");
  const std::string cop2 = Write("cop2.json", R"({"overrides": {"Idle": {"clip": "Idle Cop 2", "length": 1.2}}})");
  Animator& animator = Officer();
  animator.SetOverride(AnimatorOverride::Load(cop2));
  // Idle itself lasts 2.4 s, so without the override 30 frames would give 0.25.
  Frames(30);
  AnimatorStateInfo info = animator.GetCurrentStateInfo();
  EXPECT_EQ(info.clip, "Idle Cop 2");
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);  // 0.6 s of the 1.2 s replacement

  // A new graph brings its own parameters and default state, so nothing of the old playback
  // survives, the override included. 25 frames of 0.02 s then fill the 0.5 s Ride clip once.
  animator.SetGraph(AnimatorGraph::Load(rider));
  EXPECT_EQ(animator.GetOverride(), nullptr);
  info = animator.GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("Ride"));
  EXPECT_EQ(info.normalizedTime, 0.0f);
  EXPECT_EQ(animator.GetFloat("Lean"), 0.5f);
  Frames(25);
  EXPECT_NEAR(animator.GetCurrentStateInfo().normalizedTime, 1.0f, 1e-4f);

  animator.SetGraph(AnimatorGraph::Load(kOfficer));
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Idle"));
  EXPECT_EQ(animator.GetFloat("CarStatus"), 0.0f);
  EXPECT_TRUE(errors.empty());

  // The graph has to be set first, because setting it drops the override.
  animator.SetGraph(AnimatorGraph::Load(rider));
  animator.SetOverride(AnimatorOverride::Load(cop2));  // names a state the rider graph lacks
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Idle\""), std::string::npos);
}

// Sets the graph through its reflected field, where a bad file goes to the report and the animator
// is left with no graph.
TEST_F(AnimatorTest, AnimatorWithABadGraphFileDoesNothing) {
  const std::string bad = Write("bad-graph.json", R"({"defaultState": "Idle", "states": {"Idle": {"length": -1}}})");
  auto& animator = SceneObject::Create("Officer").Add<Animator>();
  const FieldInfo* field = animator.Type()->FindField("graph");
  ASSERT_NE(field, nullptr);
  ContentReport report;
  FieldReader reader(report, "scenes/test.json", "/objects/0/components/0/graph");
  SetContentDirectory(std::filesystem::path(bad).parent_path());  // content names assets by relative path
  field->read(&animator, "bad-graph.json", reader);
  // Put back before the next ASSERT, since a failing ASSERT leaves the test at once and later
  // tests would look in the temporary folder.
  SetContentDirectory("content");
  ASSERT_EQ(report.Problems().size(), 1u);
  EXPECT_NE(report.Problems()[0].reason.find("bad-graph.json: /states/Idle/length"), std::string::npos)
      << report.Problems()[0].reason;
  EXPECT_EQ(animator.graph, nullptr);

  Frames(3);
  EXPECT_TRUE(errors.empty());  // an idle animator is quiet
  animator.Play("Idle");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no animation graph"), std::string::npos);

  errors.clear();
  // The second load of the same bad file also gives null but logs nothing more, so one broken file
  // cannot fill the log.
  EXPECT_EQ(AnimatorGraph::Load(bad), nullptr);
  EXPECT_EQ(AnimatorGraph::Load(bad), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(bad + ": /states/Idle/length"), std::string::npos) << errors[0];
}

}  // namespace
