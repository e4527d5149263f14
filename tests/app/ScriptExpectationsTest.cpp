// The script's expectations end to end: each holds where it should, and a wrong one fails the
// run naming what it expected and what it found.
#include <vector>

#include "ProgramRun.h"

namespace {

using apptest::ProgramRun;

struct Case {
  const char* name;
  const char* scene;
  const char* script;
  // 0 when every step held, 1 when a step failed while running, 2 when the script was refused
  // before it ran.
  int exitCode;
  const char* message;  // in the output; "" for none
};

class ScriptExpectationsTest : public apptest::ProgramTest {
 protected:
  // Runs each case as a program of its own. The cases of one test share the fixture's data folder,
  // so a case must not depend on a value that an earlier one may have saved.
  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const ProgramRun run = Execute(c.script, "", c.scene);
      EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
      EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
  }
};

TEST_F(ScriptExpectationsTest, TraceCountsAbsenceAndOrder) {
  // Entering the starting scene leaves a "scene" record in frame 1, which is what the counts find
  // and what `mark` discards. Several conditions must all match the same record. A condition's
  // field may be a path, and `name/x` finds nothing because the name is a plain text; slashes
  // after the `=` belong to the value. A missing `=` or `before` is a mistake in the line itself,
  // hence exit 2.
  RunCases({
      {"count holds", "Sample", "expect-count 1 scene name=Sample mode=direct buildIndex=8\n", 0, ""},
      {"count fails with the frames found", "Sample", "expect-count 2 scene name=Sample\n", 1,
       "expect-count: expected 2 x a \"scene\" record with name=Sample, found 1 (frame 1)"},
      {"none fails with the first record", "Sample", "expect-none scene mode=direct\n", 1,
       "expected no \"scene\" record with mode=direct, found 1 (frame 1), first {\"buildIndex\":8"},
      {"a mark forgets what came before", "Sample", "mark\nexpect-none scene\nload Sample\nexpect-count 1 scene\n", 0, ""},
      {"order holds", "Sample", "load Gameplay11\nexpect-order scene name=Sample before scene name=Gameplay11\n", 0, ""},
      {"order fails when the second came first", "Sample",
       "load Gameplay11\nexpect-order scene name=Gameplay11 before scene name=Sample\n", 1,
       "expected a \"scene\" record with name=Gameplay11 before a \"scene\" record with name=Sample, found the second first"},
      {"order fails when one is missing", "Sample", "expect-order scene before sound\n", 1,
       "found no \"sound\" record"},
      {"numbers match as numbers", "Sample", "expect-trace scene buildIndex=8.0\n", 0, ""},
      {"a field path reaches inside", "Sample", "expect-none scene name/x=1\n", 0, ""},
      {"a value may hold slashes of its own", "Sample", "expect-none url url=https://example.test/a//b\n", 0, ""},
      {"a condition without =", "Sample", "expect-count 1 scene name\n", 2, "expected FIELD=VALUE, found \"name\""},
      {"order without before", "Sample", "expect-order scene sound x=1\n", 2, "usage: expect-order"},
  });
}

TEST_F(ScriptExpectationsTest, FieldsAsContentWritesThem) {
  // A field path goes into lists by index and into objects by key, so `onClick/0/target` is the
  // target of the first bound call. An unknown field name can be told from the component type
  // alone and is refused with 2; a part such as `onClick/7` depends on the value held at that
  // moment, so it fails the step with 1.
  RunCases({
      {"colour", "Sample", "expect-field \"Canvas/Open Button\" Image color [0.1,0.3,0.8,1]\n", 0, ""},
      {"enumeration as its number", "Sample", "expect-field Canvas/Title Text alignment 4\n", 0, ""},
      {"a bound call's reference as a path", "Sample",
       "expect-field \"Canvas/Open Button\" Button onClick/0/target \"Canvas/Info Panel\"\n", 0, ""},
      {"wrong flag", "Sample", "expect-field \"Canvas/Open Button\" Button interactable false\n", 1,
       "expect-field: expected interactable = false, found true"},
      {"wrong number", "Sample", "expect-field \"Canvas/Open Button\" Image fillAmount 0.5\n", 1,
       "expected fillAmount = 0.5, found 1"},
      {"a part that is not there", "Sample", "expect-field \"Canvas/Open Button\" Button onClick/7 null\n", 1,
       "no \"/7\" in"},
      {"unknown field", "Sample", "expect-field Canvas/Title Text colour [1,1,1,1]\n", 2, "Text has no field \"colour\""},
      {"an animator's state and parameters", "Gameplay11",
       "expect-field PoliceMan Animator state Idle\nexpect-field PoliceMan Animator parameters/CarStatus 0\n", 0, ""},
      {"a physicsBody's drag", "Gameplay11", "expect-field \"Vehicles/Patrol Car\" PhysicsBody drag 0.5\n", 1,
       "expected drag = 0.5, found 0.01"},
  });
}

TEST_F(ScriptExpectationsTest, SetTakesNullAndReferencesByPath) {
  // The first case does more than set the list: the click must then run the bound call and change
  // the title, which shows that the path was resolved to a real object. Paths are looked up when
  // the step runs, so one that names nothing is a failed step and not a refused script.
  RunCases({
      {"a reference by path", "Sample",
       "set \"Canvas/Open Button\" Button onClick "
       "[{\"target\":\"Canvas/Title\",\"component\":\"Text\",\"operation\":\"SetText\",\"argument\":\"x\"}]\n"
       "click \"Canvas/Open Button\"\nexpect-text Canvas/Title x\n",
       0, ""},
      {"a path that names nothing", "Sample",
       "set \"Canvas/Open Button\" Button onClick "
       "[{\"target\":\"Canvas/Nowhere\",\"component\":\"SceneObject\",\"operation\":\"SetActive\",\"argument\":true}]\n",
       1, "reference \"Canvas/Nowhere\" names no object"},
      {"null empties a reference", "Gameplay11",
       "set \"Game UI\" GameManager PausePanel null\nexpect-field \"Game UI\" GameManager PausePanel null\n", 0, ""},
  });
}

TEST_F(ScriptExpectationsTest, ObjectsTextsAndPlaces) {
  // The last number of a position or rotation check is the tolerance: 3.05 against 3 is 0.05 away
  // and passes within 0.1, while 4 against 3 is 1 away and fails within 0.5. The fourth number of
  // `teleport` is the yaw, which `expect-rotation` takes first, before pitch and roll. A bad
  // pattern and reversed speed bounds are found before the run and give 2.
  RunCases({
      {"own flag and hierarchy differ", "Sample",
       "expect-active \"Canvas/Info Panel/Message\" false\nexpect-active-self \"Canvas/Info Panel/Message\" true\n", 0, ""},
      {"own flag wrong", "Sample", "expect-active-self \"Canvas/Info Panel\" true\n", 1,
       "expect-active-self: expected true, found false"},
      {"text pattern", "Sample", "expect-text-match Canvas/Title \"^City P[a-z]+$\"\n", 0, ""},
      {"text pattern wrong", "Sample", "expect-text-match Canvas/Title \"FOR [0-9]+ SECONDS\"\n", 1,
       "expected a text matching \"FOR [0-9]+ SECONDS\", found \"City Patrol\""},
      {"bad pattern", "Sample", "expect-text-match Canvas/Title \"(\"\n", 2, "bad pattern \"(\""},
      {"position", "Sample", "teleport Canvas/Sign 1 2 3\nexpect-position Canvas/Sign 1 2 3.05 0.1\n", 0, ""},
      {"position wrong", "Sample", "teleport Canvas/Sign 1 2 3\nexpect-position Canvas/Sign 1 2 4 0.5\n", 1,
       "expected (1, 2, 4) within 0.5, found (1.000, 2.000, 3.000), 1.000 away"},
      {"rotation", "Sample", "teleport Canvas/Sign 0 0 0 90\nexpect-rotation Canvas/Sign 90 0 0 0.5\n", 0, ""},
      {"rotation wrong", "Sample", "teleport Canvas/Sign 0 0 0 90\nexpect-rotation Canvas/Sign 0 0 0 1\n", 1,
       "found yaw 90.000 pitch 0.000 roll 0.000, 90.000 degrees away"},
      {"speed range", "Gameplay11", "expect-speed \"Vehicles/Patrol Car\" 0 1\n", 0, ""},
      {"speed range wrong", "Gameplay11", "expect-speed \"Vehicles/Patrol Car\" 5 10\n", 1,
       "expected between 5 and 10 km/h, found 0.00 km/h"},
      {"speed bounds reversed", "Gameplay11", "expect-speed \"Vehicles/Patrol Car\" 10 5\n", 2, "MIN is above MAX"},
  });
}

TEST_F(ScriptExpectationsTest, QuittingWithLinesLeft) {
  RunCases({
      {"expect-quit where the game quits", "Gameplay11", "wait 0.1\ncall \"Game UI\" GameManager Quit\nexpect-quit\n", 0,
       ""},
      {"lines left after a quit", "Gameplay11",
       "wait 0.1\ncall \"Game UI\" GameManager Quit\nexpect-scene Gameplay11\nwait 1\n", 1,
       "test.script:3: the game quit at line 2 (call); 2 line(s) from here did not run"},
      {"lines left after expect-quit", "Gameplay11", "call \"Game UI\" GameManager Quit\nexpect-quit\nwait 1\n", 1,
       "test.script:3: the game quit at line 1 (call); 1 line(s) from here did not run"},
      {"expect-quit when it did not quit", "Sample", "wait 0.1\nexpect-quit\n", 1,
       "expect-quit: expected the game to quit by here, found it still running"},
  });
}

TEST_F(ScriptExpectationsTest, CallsTakeEnumValuesByName) {
  // Exit 2 shows that the argument is checked against the names of the enumeration before the
  // script starts; the message lists the names that would be taken.
  RunCases({
      {"wrong name", "Sample", "call \"Ads Manager\" AdsManagerWrapper ShowBanner Top\n", 2,
       "argument of AdsManagerWrapper.ShowBanner \"Top\" is not one of TopLeft, TopCenter"},
  });
}

// expect-uncovered on a phone held sideways (844x390): each fault named with the element, where
// it lies and what it lies under; what a modal panel covers whole is beneath it, not a fault.
TEST_F(ScriptExpectationsTest, UncoveredNamesWhatLiesUnderAnAdOffTheSafeAreaOrOnAnotherElement) {
  // Closes the instructions panel first; while it is open, what it covers counts as beneath it and
  // would not be reported.
  const std::string level = "wait 0.5\nclick \"Game UI/Instructions Panel/OK\"\n";
  // Moves the timer to the top right corner, where the pause button lies over it. Its centre comes
  // to (2118 - 200, 979 - 60) = (1918, 919), so its 300x70 box starts at (1768, 884), as the
  // message below says.
  const std::string timerUnderPause =
      "set \"Game UI/HUD/Timer\" UiRect anchorMin [1,1]\nset \"Game UI/HUD/Timer\" UiRect anchorMax [1,1]\n"
      "set \"Game UI/HUD/Timer\" UiRect offset [-200,-60]\n";
  // Hides the `Case` above within this test: the scripts here are joined from parts, so they need
  // a std::string that owns its text.
  struct Case {
    const char* name;
    const char* scene;
    std::string script;
    int exitCode;
    const char* message;
  };
  // Places are in canvas units from the bottom left, where the 844x390 screen measures 2118x979.
  // With the offset [200,110], the 150x150 Back button starts at (125, 35), while Left spans x
  // from 35 to 185, so they share 60 units. The Coins box, 300 wide and centred at -100, starts at
  // -250, off the left edge. Back in the ad case starts at (1933, 205), inside the ad's 1518 to
  // 2118 by 0 to 500.
  const Case cases[] = {
      {"the level's HUD is clear", "Gameplay11",
       "frames 1\nexpect-uncovered \"Game UI\"\nwait 0.5\nclick \"Game UI/Instructions Panel/OK\"\n"
       "expect-uncovered \"Game UI\"\nexpect-uncovered \"Vehicle UI\"\n",
       0, ""},
      {"a control on another", "Gameplay11",
       "set \"Vehicle UI/Foot Controls/Back\" UiRect offset [200,110]\nexpect-uncovered \"Vehicle UI\"\n", 1,
       "expected every button and text under \"Vehicle UI\" in view on 844x390, found \"Vehicle UI/Foot Controls/Left\" "
       "at (35, 35) 150x150 overlaps the control \"Vehicle UI/Foot Controls/Back\" at (125, 35) 150x150"},
      {"a text under a later element", "Gameplay11", level + timerUnderPause + "expect-uncovered \"Game UI/HUD\"\n", 1,
       "\"Game UI/HUD/Timer\" at (1768, 884) 300x70 lies under \"Game UI/HUD/Pause Button\""},
      {"what a modal panel covers is beneath it", "Gameplay11",
       level + timerUnderPause + "click \"Game UI/HUD/Pause Button\"\nexpect-uncovered \"Game UI\"\n", 0, ""},
      {"off the safe area", "Gameplay11", level + "set \"Game UI/HUD/Coins\" UiRect offset [-100,-50]\nexpect-uncovered \"Game UI\"\n", 1,
       "\"Game UI/HUD/Coins\" at (-250, 899) 300x60 leaves the safe area at (0, 0) 2118x979"},
      {"under the rectangle ad", "Splash",
       "wait 9.6\nad-close\nwait 2.5\nclick \"Game UI/Instructions Panel/OK\"\ncall \"Ads Manager\" AdsManagerWrapper ShowRectBanner BottomRight\n"
       "set \"Vehicle UI/Foot Controls/Back\" UiRect ignoreSafeArea true\n"
       "set \"Vehicle UI/Foot Controls/Back\" UiRect anchorMin [1,0]\nset \"Vehicle UI/Foot Controls/Back\" UiRect anchorMax [1,0]\n"
       "set \"Vehicle UI/Foot Controls/Back\" UiRect offset [-110,280]\n"
       "expect-uncovered \"Vehicle UI\"\n",
       1, "\"Vehicle UI/Foot Controls/Back\" at (1933, 205) 150x150 under the rectangle ad at (1518, 0) 600x500"},
      {"nothing at the path", "Gameplay11", "expect-uncovered \"Game UI/Nowhere\"\n", 1,
       "expected an object at \"Game UI/Nowhere\", found none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // `RunCases` passes no extra options, so this test has its own loop to set the screen size on
    // which the expected places depend.
    const ProgramRun run = Execute(c.script, "--size 844x390", c.scene);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
