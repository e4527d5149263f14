/*
 * Exercises small scene components by running frames and reading what they leave on their objects:
 * a typed message, a scrolling texture, a ring fitted to a trigger, a mouse-driven camera and a
 * random choice of animation set. The typing tests share a fixture that wires an inactive panel
 * and starts the typing by activating it. Several tests stop the time scale while real time runs
 * on, which shows which clock a component follows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/FrontendFixture.h"
#include "game/utilities/AutoType.h"
#include "game/utilities/LookCamera.h"
#include "game/utilities/RandomAnimationSelector.h"
#include "game/utilities/TriggerRing.h"
#include "game/utilities/UVscroll.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiText.h"
#include "platform/engine/view/MeshView.h"

using namespace engine;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A typed message with its start button, switched on by `Open`.
class AutoTypeTest : public gametest::FrontendTest {
 protected:
  // The panel is switched off before anything is attached, so the typing cannot begin until Open
  // activates it with all its references set.
  AutoTypeTest() {
    panel.SetActive(false);
    text.GetTransform().SetParent(&panel.GetTransform());
    message = &text.Add<Text>();
    typer = &text.Add<AutoType>();
    typer->TextComponent = message;
    typer->StartButton = &button;
  }

  /// Shows the panel with `shown` as its text; returns the real time it opened.
  double Open(const std::string& shown) {
    // The text has to be in place before the panel is activated, since that is when typing starts
    // on whatever the message holds.
    message->text = shown;
    const double at = Time::RealSinceStart();
    panel.SetActive(true);
    return at;
  }
  /// Runs frames until `seconds` of real time have passed since `since`.
  void Until(double since, double seconds) { Seconds(since + seconds - Time::RealSinceStart()); }

  SceneObject& panel = SceneObject::Create("Instructions Panel");
  SceneObject& text = SceneObject::Create("Message");
  SceneObject& button = SceneObject::Create("OK");
  Text* message = nullptr;
  AutoType* typer = nullptr;
};

TEST_F(AutoTypeTest, TypesEachLetterWithItsSoundAfterTheOpeningWaits) {
  // For "Go" the letters fall at 1.0 s and 1.2 s, and the button appears between 1.25 s and 1.45
  // s. The checks stand about 50 ms to either side of a change, which is three frames.
  const double opened = Open("Go");
  EXPECT_FALSE(button.IsActiveSelf());
  EXPECT_FALSE(message->IsEnabled());
  Until(opened, 0.95);
  EXPECT_TRUE(message->IsEnabled());
  EXPECT_EQ(message->text, "");
  Until(opened, 1.05);
  EXPECT_EQ(message->text, "G");
  EXPECT_EQ(message->typingTowards, "Go") << "laid out as the whole message while typed";
  Until(opened, 1.25);
  EXPECT_EQ(message->text, "Go");
  EXPECT_FALSE(button.IsActiveSelf());
  Until(opened, 1.45);
  EXPECT_TRUE(button.IsActiveSelf());
  EXPECT_EQ(message->typingTowards, "");
  ASSERT_EQ(letterSounds.size(), 2u);
  // A letter can appear only on a frame, so its time may be late by a part of one; one and a half
  // frames allow 25 ms.
  EXPECT_NEAR(letterSounds[0] - opened, 1.0, 1.5 * kFrame);
  EXPECT_NEAR(letterSounds[1] - letterSounds[0], 0.2, 1.5 * kFrame);
}

TEST_F(AutoTypeTest, AnEmptyTextShowsTheButtonAfterOneSecondInSilence) {
  const double opened = Open("");
  Until(opened, 0.95);
  EXPECT_FALSE(button.IsActiveSelf());
  Until(opened, 1.05);
  EXPECT_TRUE(button.IsActiveSelf());
  EXPECT_TRUE(letterSounds.empty());
}

TEST_F(AutoTypeTest, OpeningWaitsHoldInAPauseButLettersRunOnRealTime) {
  struct Case {
    const char* name;
    double pauseAt;  // seconds after opening
    const char* shownAfterFiveSecondsOfPause;
  };
  for (const Case& c :
       std::vector<Case>{{"paused while hidden", 0.5, "(hidden)"}, {"paused while typing", 1.05, "Hello"}}) {
    SCOPED_TRACE(c.name);
    // The second case needs the panel off again, or Open would activate a panel that is already
    // active and no typing would start.
    panel.SetActive(false);
    const double opened = Open("Hello");
    Until(opened, c.pauseAt);
    Time::SetTimeScale(0.0f);
    Seconds(5.0);
    // Paused at 0.5 s, the message stays hidden however long the pause lasts. Paused at 1.05 s,
    // the "H" is already there and the other four letters need 4 x 0.2 = 0.8 s of real time, well
    // within the five seconds.
    EXPECT_EQ(message->IsEnabled() ? message->text : "(hidden)", c.shownAfterFiveSecondsOfPause);
    Time::SetTimeScale(1.0f);
    // Enough for the first case to finish: stopped at 0.5 s, its fifth letter is due at 1.8 s,
    // which is 1.3 s after the pause ends.
    Seconds(2.0);
    EXPECT_EQ(message->text, "Hello");
  }
}

TEST_F(AutoTypeTest, ReopeningPartWayTypesOnlyWhatWasShown) {
  const double opened = Open("Patrol");
  Until(opened, 1.45);
  // Letters at 1.0, 1.2 and 1.4 s make three by now. The partial text is what stays in the message
  // when the panel closes, so reopening with it loses "rol".
  ASSERT_EQ(message->text, "Pat");
  panel.SetActive(false);
  const double reopened = Open(message->text);
  Until(reopened, 3.0);
  EXPECT_EQ(message->text, "Pat");
  EXPECT_TRUE(button.IsActiveSelf());
}

TEST_F(AutoTypeTest, AMultiByteLetterIsTypedWholeWithOneSound) {
  // Five bytes but three letters, as each accented one takes two bytes in UTF-8. Typing by bytes
  // would show half a letter at 1.05 s and make five sounds.
  const double opened = Open("\xC3\xA9t\xC3\xA9");  // "été"
  Until(opened, 1.05);
  EXPECT_EQ(message->text, "\xC3\xA9");
  Until(opened, 2.0);
  EXPECT_EQ(letterSounds.size(), 3u);
}

class UtilitiesTest : public gametest::GameTest {};

TEST_F(UtilitiesTest, UVscrollOffsetFollowsGameTimeOnTheObjectsOwnMaterial) {
  SceneObject& road = SceneObject::Create("Road");
  auto& renderer = road.Add<MeshView>();
  road.Add<UVscroll>();
  // Thirteen seconds pass, three of them with time stopped, so game time is 10 s. An offset of 5
  // is then 0.5 a second; following real time would give 6.5.
  Seconds(4.0);
  Time::SetTimeScale(0.0f);
  Seconds(3.0);
  Time::SetTimeScale(1.0f);
  Seconds(6.0);
  EXPECT_NEAR(Time::SinceStart(), 10.0, 1e-6);
  EXPECT_NEAR(renderer.textureOffset.x, 5.0f, 1e-4f);
  EXPECT_NEAR(renderer.textureOffset.y, 5.0f, 1e-4f);
  EXPECT_TRUE(renderer.instancedMaterial);
}

TEST_F(UtilitiesTest, UVscrollWithoutItsMaterialIsOneErrorAndScrollsNothing) {
  SceneObject& road = SceneObject::Create("Road");
  auto& renderer = road.Add<MeshView>();
  // Two ways to have nothing to scroll: a material index the view does not have, and an object
  // with no view at all.
  road.Add<UVscroll>().materialId = 2;
  SceneObject::Create("Bare").Add<UVscroll>();
  Seconds(1.0);
  // One error from each object after a whole second of frames, so a component that cannot work
  // does not complain again on every frame.
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(renderer.textureOffset, Vec2(0.0f));
}

TEST_F(UtilitiesTest, AMarkersRingIsAsWideAsTheTriggerItStandsOnAndKeepsItsSizeElsewhere) {
  // a finish drawn wider than its trigger leaves the player inside the circle and not done
  SceneObject& finish = SceneObject::Create("Finish");
  finish.GetTransform().SetPosition({20.0f, 0.0f, 60.0f});
  auto& box = finish.Add<BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize({6.0f, 4.0f, 5.0f});
  // Raised by half its height, the box reaches from the ground to 4 m, so the beacon's position at
  // ground level lies on it.
  box.SetCenter({0.0f, 2.0f, 0.0f});
  SceneObject& beacon = SceneObject::Create("Goal Beacon");
  SceneObject& ring = SceneObject::Create("Ring");
  ring.GetTransform().SetParent(&beacon.GetTransform());
  ring.GetTransform().SetLocalScale({7.0f, 0.06f, 7.0f});
  ring.Add<TriggerRing>();
  // The trigger is 6 by 5 on the ground and the ring takes the smaller side, 5, so the circle does
  // not reach outside it. The second case needs the ring to recover its own 7 after having been
  // shrunk, and the thickness of 0.06 stays in both.
  const struct {
    const char* name;
    Vec3 at;
    float across;
  } cases[] = {
      {"on the finish", {20.0f, 0.0f, 60.0f}, 5.0f},
      {"on open ground", {-40.0f, 0.0f, 10.0f}, 7.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    beacon.GetTransform().SetPosition(c.at);
    Frames(1);
    EXPECT_EQ(ring.GetTransform().GetLocalScale(), Vec3(c.across, 0.06f, c.across));
  }
}

TEST_F(UtilitiesTest, LookCameraTiltStopsAtTheLimitAndFreezesWithoutTheRightButton) {
  SceneObject& camera = SceneObject::Create("Inspection Camera");
  auto& look = camera.Add<LookCamera>();
  Input::PressMouse(1);
  for (float push : {1.0f, -1.0f}) {
    SCOPED_TRACE(push);
    // Sixty frames of full push are enough to reach the limit, even from +89.5 down to -89.5 in
    // the second round.
    Input::SetAxis("Mouse Y", push);
    Frames(60);
    EXPECT_FLOAT_EQ(look.rotY, 89.5f * push);
    const Vec3 forward = camera.GetTransform().Forward();
    // The height of the unit forward vector is the sine of the tilt, so asin gives the angle the
    // camera really has, not just the number it stores. The tolerance is wider here because asin
    // is very steep close to 90 degrees.
    EXPECT_NEAR(std::asin(forward.y) * 180.0 / std::numbers::pi, 89.5 * push, 1e-2);
  }
  Input::ReleaseMouse(1);
  // Mouse Y is still pushed as well, so both axes have input while the camera must stand still.
  Input::SetAxis("Mouse X", 1.0f);
  const Quat frozen = camera.GetTransform().GetLocalRotation();
  Frames(10);
  EXPECT_EQ(camera.GetTransform().GetLocalRotation(), frozen);
  EXPECT_FLOAT_EQ(look.rotY, -89.5f);
}

TEST_F(UtilitiesTest, RandomAnimationNeverPicksTheLastOverrideSet) {
  ContentReport report;
  auto graph = AnimatorGraph::Parse(R"({"defaultState": "Idle", "states": {"Idle": {"length": 1}}})", "cop.json", report);
  std::vector<AnimatorOverrideRef> sets;
  for (const char* name : {"a.json", "b.json", "c.json"})
    sets.push_back(AnimatorOverride::Parse(R"({"overrides": {"Idle": {"clip": "Idle", "length": 1}}})", name, report));
  ASSERT_TRUE(report.Ok());

  SceneObject& cop = SceneObject::Create("Cop");
  cop.SetActive(false);
  cop.Add<Animator>().SetGraph(graph);
  cop.Add<RandomAnimationSelector>().OverRiderController = sets;
  std::set<std::string> used;
  // Each activation picks anew, so sixty rounds show both allowed sets. Were the third as likely
  // as the others, the chance of missing it every time would be (2/3)^60, about 3 in 10^11.
  for (int i = 0; i < 60; ++i) {
    cop.SetActive(true);
    used.insert(cop.Get<Animator>()->GetOverride()->Path());
    cop.SetActive(false);
  }
  EXPECT_EQ(used, (std::set<std::string>{"a.json", "b.json"}));
  EXPECT_TRUE(Logged(infos, "Index Value:0"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
