/*
 * Drives the officer, his follow camera and the get-in key with simulated input and checks what
 * they have done after a fixed stretch of frames. A test builds its objects with the fixture, sets
 * axes, keys or mouse buttons on the world's input state, steps time and then reads positions,
 * velocities, headings or animator states. An axis stays at its value until it is cleared, so one
 * call steers through all the frames that follow. The camera priority test stands apart: it makes
 * a world of its own and steps it by hand.
 */
#include <functional>
#include <string>

#include "VehicleFixture.h"
#include "platform/engine/objects/SceneEvent.h"
#include "platform/packages/camera/Camera.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/input/OnScreenInput.h"

namespace vehicletest {
namespace {

using packages::OnScreenInput::GetInKey;

class CharacterTest : public VehicleTest {
 protected:
  // Needs an officer that carries an Animator, as those from MakeOfficer do, because the result of
  // Get is dereferenced straight away.
  engine::Animator& AnimatorOf(packages::ThirdPersonCharacter& c) { return *c.Get<engine::Animator>(); }
  // The on-foot camera behind the officer, free to turn, as the game scenes place it.
  packages::FollowCameraRig& ViewBehind(packages::ThirdPersonCharacter& officer) {
    // The offset is in world axes, so this is behind him only while he still faces +Z, as Place
    // leaves him.
    SceneObject& view = Place("On Foot Camera", officer.GetTransform().GetPosition() + Vec3{0.0f, 2.0f, -5.0f});
    view.Add<packages::Camera>();
    auto& rig = view.Add<packages::FollowCameraRig>();
    rig.freeHeading = true;
    rig.SetTarget(&officer.GetSceneObject());
    return rig;
  }
};

// With no camera placed he walks along +Z. Half the axis must settle in Walk and the full axis in
// Run, so the two stretches pin both sides of the graph's switch between them.
TEST_F(CharacterTest, WalksForwardOnTheVerticalAxisAndAnimates) {
  auto& officer = MakeOfficer();
  Seconds(0.5);
  Input().SetAxis("Vertical", 0.5f);
  Seconds(2.0);
  const Vec3 position = officer.GetTransform().GetPosition();
  EXPECT_GT(position.z, 2.0f);
  EXPECT_NEAR(position.x, 0.0f, 0.1f);
  EXPECT_NEAR(position.y, 0.0f, 0.1f);
  EXPECT_NEAR(AnimatorOf(officer).GetFloat("Forward"), 0.5f, 0.01f);
  EXPECT_TRUE(AnimatorOf(officer).GetCurrentStateInfo().IsName("Walk"));

  Input().SetAxis("Vertical", 1.0f);
  Seconds(1.0);
  EXPECT_TRUE(AnimatorOf(officer).GetCurrentStateInfo().IsName("Run"));
  EXPECT_NEAR(glm::length(officer.Get<engine::PhysicsBody>()->GetVelocity()), officer.runSpeed, 0.3f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CharacterTest, TurnsToWalkRelativeToTheCamera) {
  auto& officer = MakeOfficer();
  // the camera looks along +X: "Vertical" walks that way
  SceneObject& view = Place("Camera", {-5.0f, 2.0f, 0.0f});
  // He starts facing +Z, so a view along +X asks him for a quarter turn to the right.
  view.GetTransform().SetRotation(engine::LookRotation(engine::Vectors::Right));
  view.Add<packages::Camera>();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(0.2);
  // Read after only 12 frames, while he is still coming round; two seconds later his forward must
  // be within about 8 degrees of +X.
  EXPECT_GT(AnimatorOf(officer).GetFloat("Turn"), 0.1f);  // turning right
  Seconds(2.0);
  EXPECT_GT(officer.GetTransform().Forward().x, 0.99f);
  EXPECT_GT(officer.GetTransform().GetPosition().x, 3.0f);
}

TEST_F(CharacterTest, OnFootTheSideKeysTurnHimAndTheViewAndWithTheMouseHeldStepSideways) {
  struct Case {
    const char* name;
    float horizontal, vertical;
    bool lookButton;  // the secondary mouse button held
    // In degrees from +Z, right positive, so 120 after one second means the view turns at 120
    // degrees a second.
    float viewYaw;    // where the view looks after 1 s
    Vec3 direction;   // where he went from the start, or zero: he stood where he was
  };
  const Case cases[] = {
      {"D turns him and the view right on the spot", 1.0f, 0.0f, false, 120.0f, {0, 0, 0}},
      {"A turns left", -1.0f, 0.0f, false, -120.0f, {0, 0, 0}},
      {"A with the mouse held strafes left", -1.0f, 0.0f, true, 0.0f, {-1, 0, 0}},
      {"D with the mouse held strafes right", 1.0f, 0.0f, true, 0.0f, {1, 0, 0}},
      {"S walks back towards the view", 0.0f, -1.0f, false, 0.0f, {0, 0, -1}},
  };
  // The cases share one world, so each round has to release its input and remove its officer and
  // camera before the next begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vec3 start{0.0f, 0.0f, 0.0f};
    auto& officer = MakeOfficer(start);
    auto& rig = ViewBehind(officer);
    SceneObject& view = rig.GetSceneObject();
    Seconds(0.5);
    if (c.lookButton) Input().PressMouse(1);
    Input().SetAxis("Horizontal", c.horizontal);
    Input().SetAxis("Vertical", c.vertical);
    // The yaw is read after one second and not at the end: at 120 degrees a second the whole three
    // seconds make 360 degrees, which would read as no turn at all.
    Seconds(1.0);
    const Vec3 look = rig.ViewDirection().value_or(Vec3(0.0f));
    EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), c.viewYaw, 5.0f);
    Seconds(2.0);
    Input().ClearAxis("Horizontal");
    Input().ClearAxis("Vertical");
    Input().ReleaseMouse(1);
    const Vec3 moved = officer.GetTransform().GetPosition() - start;
    // The zero vector is a marker for standing still and has to be caught here, since it has no
    // direction to compare with. A dot product above 0.97 below allows about 14 degrees between
    // him and the view.
    if (c.direction == Vec3(0.0f)) {
      EXPECT_LT(glm::length(moved), 0.2f);
      const Vec3 facing = officer.GetTransform().Forward();
      EXPECT_GT(glm::dot(facing, rig.ViewDirection().value_or(Vec3(0.0f))), 0.97f) << "he faces the way the view looks";
    } else {
      EXPECT_GT(glm::dot(glm::normalize(Vec3(moved.x, 0.0f, moved.z)), c.direction), 0.98f) << moved.x << " " << moved.z;
      EXPECT_GT(glm::length(Vec3(moved.x, 0.0f, moved.z)), 5.0f);
    }
    // Both leave the world with the frame stepped below, so neither reference may be used after
    // it.
    world.QueueDestroy(officer.GetSceneObject());
    world.QueueDestroy(view);
    Frames(1);
  }
}

TEST_F(CharacterTest, WalkingOnWhileTurningHeGoesTheWayTheViewLooks) {
  // a heading that drifts from the view leaves the last metres to a goal to guesswork
  auto& officer = MakeOfficer();
  auto& rig = ViewBehind(officer);
  Seconds(0.5);
  Input().SetAxis("Vertical", 1.0f);
  Input().SetAxis("Horizontal", 1.0f);
  // At 120 degrees a second, 0.75 s brings the view round by the 90 degrees expected below.
  // Vertical stays held, and the 1.5 s that follow let his walking direction settle on the new
  // heading.
  Seconds(0.75);
  Input().ClearAxis("Horizontal");
  Seconds(1.5);
  const Vec3 look = rig.ViewDirection().value_or(Vec3(0.0f));
  const Vec3 velocity = officer.Get<engine::PhysicsBody>()->GetVelocity();
  EXPECT_NEAR(glm::degrees(std::atan2(look.x, look.z)), 90.0f, 5.0f);
  EXPECT_NEAR(Turned(look, Vec3(velocity.x, 0.0f, velocity.z)), 0.0f, 3.0f);
}

TEST_F(CharacterTest, TheViewComesRoundWithAMouseTurnAtOnce) {
  // W walks along the turned heading: a view left seconds behind it walks the player off course
  auto& officer = MakeOfficer();
  auto& rig = ViewBehind(officer);
  SceneObject& view = rig.GetSceneObject();
  Seconds(0.5);
  Input().SetAxis("Mouse X", 1.0f);
  // Dividing by the rig's own speed makes the drag come to 90 degrees whatever that speed is: at
  // 120 degrees a second it lasts 0.75 s, or 45 frames.
  Seconds(90.0 / rig.orbitSpeed);
  Input().ClearAxis("Mouse X");
  Seconds(0.75);
  // The heading the rig aims for and the direction the camera object really faces are checked
  // apart, as the first can be right while the second still trails it.
  const Vec3 heading = rig.ViewDirection().value_or(Vec3(0.0f));
  const Vec3 facing = view.GetTransform().Forward();
  EXPECT_NEAR(glm::degrees(std::atan2(heading.x, heading.z)), 90.0f, 3.0f);
  EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), 90.0f, 5.0f) << "the camera lags its own heading";
}

TEST_F(CharacterTest, NeverCutsIntoAMotionTheGamePlays) {
  auto& officer = MakeOfficer();
  auto& animator = AnimatorOf(officer);
  Frames(1);
  animator.Play("Drive Car");
  // The axis is held from the start of the motion, so walking would show at the first check if it
  // could break in.
  Input().SetAxis("Vertical", 1.0f);
  Seconds(0.5);  // half of the one-second motion
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Drive Car"));
  Seconds(0.6);  // played through: walking takes over
  EXPECT_TRUE(animator.GetCurrentStateInfo().IsName("Run"));
}

TEST_F(CharacterTest, StopsWhenItsUserControlIsSwitchedOff) {
  auto& officer = MakeOfficer();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(1.0);
  // The axis is still at 1 here, so he stops only if switching the control off also ends the last
  // move it gave him.
  officer.Get<packages::ThirdPersonUserControl>()->SetEnabled(false);
  Seconds(1.0);
  EXPECT_LT(glm::length(officer.Get<engine::PhysicsBody>()->GetVelocity()), 0.1f);
  EXPECT_NEAR(AnimatorOf(officer).GetFloat("Forward"), 0.0f, 1e-4f);
}

TEST(CameraTest, MainIsTheEnabledCameraWithTheHighestPriority) {
  engine::World world;
  auto& low = SceneObject::Create("Low").Add<packages::Camera>();
  auto& high = SceneObject::Create("High").Add<packages::Camera>();
  high.priority = 5;
  world.Step(1.0 / 60.0);
  EXPECT_EQ(packages::Camera::Main(), &high);
  // Main is read straight after the switch, with no step between, so it has to follow active and
  // enabled changes at once.
  high.GetSceneObject().SetActive(false);
  EXPECT_EQ(packages::Camera::Main(), &low);
  low.SetEnabled(false);
  EXPECT_EQ(packages::Camera::Main(), nullptr);
  // Enabled again first, so that the null at the end comes from destroying the camera and not from
  // its being off.
  low.SetEnabled(true);
  engine::Destroy(&low.GetSceneObject());
  world.Step(1.0 / 60.0);
  EXPECT_EQ(packages::Camera::Main(), nullptr);
}

// The get-in key: each way of pressing it, and what the queries read in the frames after.
class GetInKeyTest : public VehicleTest {
 protected:
  struct Reading {
    bool down;
    bool held;
  };
  // Takes both queries in the same frame, so the pair can be compared.
  Reading Read() {
    return {packages::OnScreenInput::GetKeyDown(GetInKey), packages::OnScreenInput::GetKey(GetInKey)};
  }
  packages::OnScreenKey& Button() {
    auto& key = SceneObject::Create("Get In Button").Add<packages::OnScreenKey>();
    // Gives the new button a frame in the world before anything presses it.
    Frames(1);
    return key;
  }
};

TEST_F(GetInKeyTest, ButtonTapReadsLikeAKeyPressInTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> press;
  } cases[] = {
      {"keyboard tap", [this] { Input().PressKey("F"), Input().ReleaseKey("F"); }},
      {"button tap", [this] { Button().Tap(); }},
      {"button bound call", [this] {
         // Reaches Tap through the component's and method's names, so renaming either one has to
         // be matched here.
         engine::BoundCall call{&Button().GetSceneObject(), "OnScreenKey", "Tap", {}};
         call.Run();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.press();
    EXPECT_FALSE(Read().down);  // not in the frame it is pressed in
    Frames(1);
    EXPECT_TRUE(Read().down);
    EXPECT_TRUE(Read().held);
    Frames(1);
    EXPECT_FALSE(Read().down);
    EXPECT_FALSE(Read().held);
  }
}

TEST_F(GetInKeyTest, HeldButtonStaysHeldUntilReleasedOrHidden) {
  auto& key = Button();
  key.Press();
  // Three frames take the reading past the single frame in which a press counts as down.
  Frames(3);
  EXPECT_TRUE(Read().held);
  EXPECT_FALSE(Read().down);
  key.Release();
  Frames(1);
  EXPECT_FALSE(Read().held);

  key.Press();
  Frames(1);
  key.GetSceneObject().SetActive(false);  // a hidden button lets go
  Frames(1);
  EXPECT_FALSE(Read().held);
}

}  // namespace
}  // namespace vehicletest
