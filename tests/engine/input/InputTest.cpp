/*
 * Feeds key, mouse and axis input between frames and checks what behaviours read during them. Fed
 * key events are taken up by the next world.Step and then stay fixed for that frame, so its
 * callbacks agree with each other. KeyProbe records the state of one key in three callbacks, and
 * Frame() steps once, checks that the records match and returns one of them. Values given to
 * SetAxis can be read without a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"

using namespace engine;

namespace {

struct KeyView {
  bool down = false;
  bool held = false;
  bool up = false;
  friend bool operator==(const KeyView&, const KeyView&) = default;
};

// Lets a failed EXPECT_EQ print the three flags by name.
std::ostream& operator<<(std::ostream& out, const KeyView& v) {
  return out << "{down " << v.down << ", held " << v.held << ", up " << v.up << "}";
}

// What the behaviours of one frame see of key F, in every callback of that frame.
class KeyProbe : public Behaviour {
 public:
  std::vector<KeyView> seen;
  void OnPhysicsStep() override { Look(); }
  void Update() override { Look(); }
  void OnAfterFrame() override { Look(); }

 private:
  void Look() { seen.push_back({Input::GetKeyDown("F"), Input::GetKey("F"), Input::GetKeyUp("F")}); }
};

class InputTest : public enginetest::WorldTest {
 protected:
  // The base class is constructed before this member, so the world already exists when the probe
  // is created in it.
  KeyProbe& probe = SceneObject::Create("Probe").Add<KeyProbe>();

  // One frame with a fixed step in it; every callback must have seen the same thing.
  KeyView Frame() {
    probe.seen.clear();
    world.Step(0.02);
    // Three records: one from the fixed step, one from Update and one from OnAfterFrame. The 0.02
    // step has to hold exactly one fixed step for this count to be right.
    EXPECT_EQ(probe.seen.size(), 3u);
    for (const KeyView& view : probe.seen) EXPECT_EQ(view, probe.seen.front());
    return probe.seen.empty() ? KeyView{} : probe.seen.front();
  }
};

struct KeyCase {
  const char* name;
  // Indexed by the frames of expected, so it must be at least as long.
  std::vector<std::string> feedBeforeFrame;  // "press", "release", "tap" or "" per frame
  std::vector<KeyView> expected;
};

TEST_F(InputTest, KeyDownHeldAndUpLastTheRightFrames) {
  // The flags read down, held, up. A tap gives {1, 1, 1}: both edges and held show for one frame,
  // although the key is already released when the frame starts. A second press of a held key gives
  // no new down.
  const std::vector<KeyCase> cases = {
      {"hold then release", {"press", "", "release", ""}, {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
      {"tap inside one frame", {"tap", ""}, {{1, 1, 1}, {0, 0, 0}}},
      {"second press while held", {"press", "press", "release"}, {{1, 1, 0}, {0, 1, 0}, {0, 0, 1}}},
      {"release without a press", {"release"}, {{0, 0, 0}}},
      {"press again next frame after a tap", {"tap", "press"}, {{1, 1, 1}, {1, 1, 0}}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what an earlier case left behind: the release drops a key still held, and the extra
    // frame uses up the resulting up flag.
    Input::ReleaseKey("F");
    Frame();
    for (std::size_t frame = 0; frame < c.expected.size(); ++frame) {
      const std::string& feed = c.feedBeforeFrame[frame];
      // "tap" matches both conditions, so the press and the release reach the same frame in that
      // order.
      if (feed == "press" || feed == "tap") Input::PressKey("F");
      if (feed == "release" || feed == "tap") Input::ReleaseKey("F");
      EXPECT_EQ(Frame(), c.expected[frame]) << "frame " << frame;
    }
  }
}

class PressInUpdate : public Behaviour {
 public:
  bool press = false;
  void Update() override {
    if (press) Input::PressKey("F");
    press = false;
  }
};

TEST_F(InputTest, PressFedDuringAFrameIsDownInTheNextFrameOnly) {
  auto& feeder = SceneObject::Create("Feeder").Add<PressInUpdate>();
  feeder.press = true;
  Frame();
  // The press was fed in Update, before this callback ran, and must still not show.
  EXPECT_FALSE(probe.seen.back().down);  // OnAfterFrame of the same frame: not yet
  EXPECT_EQ(Frame(), (KeyView{1, 1, 0}));
  EXPECT_EQ(Frame(), (KeyView{0, 1, 0}));
}

TEST_F(InputTest, MovementAxesComeFromHeldKeysUnlessSet) {
  struct AxisCase {
    std::vector<const char*> held;
    float horizontal;
    float vertical;
  };
  // Opposite keys cancel out, arrows count like letters, and "d" works as well as "D".
  const std::vector<AxisCase> cases = {
      {{}, 0, 0},         {{"D"}, 1, 0},  {{"LeftArrow"}, -1, 0},   {{"A", "D"}, 0, 0},
      {{"W", "S"}, 0, 0}, {{"S"}, 0, -1}, {{"UpArrow", "d"}, 1, 1},
  };
  for (const AxisCase& c : cases) {
    for (const char* key : c.held) Input::PressKey(key);
    world.Step(0.02);
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << testing::PrintToString(c.held);
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << testing::PrintToString(c.held);
    for (const char* key : c.held) Input::ReleaseKey(key);
  }

  Input::PressKey("D");
  Input::SetAxis("Horizontal", 0.25f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);  // a set value wins over the keys
  Input::SetAxis("Vertical", -7.0f);
  // This axis is limited to -1..1, so -7 reads as -1.
  EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
  Input::SetAxis("Mouse Y", -7.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), -7.0f) << "a fast mouse is not cut down to a stick's range";
  Input::ClearAxis("Horizontal");
  // D has been held since before the axis was set, so clearing it brings back the 1 from the keys.
  world.Step(0.02);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(InputTest, MouseButtonsFollowTheKeyRules) {
  Input::PressMouse(1);
  Input::SetMousePosition({120.0f, 45.0f});
  world.Step(0.02);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::MousePosition(), Vec2(120.0f, 45.0f));
  Input::ReleaseMouse(1);
  world.Step(0.02);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, UnknownNamesAreOneErrorEachAndReadAsNothing) {
  EXPECT_TRUE(Input::IsKeyName("space"));
  EXPECT_TRUE(Input::IsKeyName("F12"));
  EXPECT_FALSE(Input::IsKeyName("Spacebar"));

  Input::PressKey("Spacebar");
  EXPECT_FALSE(Input::GetKey("Spacebar"));
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  Input::PressMouse(3);
  // PressKey, GetKey, GetAxis and PressMouse log one error each. IsKeyName answers false for an
  // unknown name without logging.
  EXPECT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("\"Spacebar\""), std::string::npos);
}

}  // namespace
