/*
 * Flies the helicopter and drives the tank with held keys and axes, then checks altitude, heading,
 * speed and where their cameras and gun point. The vehicles come from the fixture on flat ground,
 * facing +Z, so forward travel can be read from z and a right turn from a positive yaw. The
 * helicopter comes switched off and a test must enable it, while the tank needs its engine
 * started.
 */
#include "VehicleFixture.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/tank/TankCamera.h"
#include "platform/packages/tank/WallClipProtection.h"

namespace vehicletest {
namespace {

float Y(const engine::Behaviour& b) { return b.GetTransform().GetPosition().y; }
// Heading in degrees from +Z, right positive, between -180 and 180: a forward of (1, 0, 0) gives
// 90.
float Yaw(const engine::Behaviour& b) {
  const Vec3 forward = b.GetTransform().Forward();
  return glm::degrees(std::atan2(forward.x, forward.z));
}

using HelicopterTest = VehicleTest;

TEST_F(HelicopterTest, DoesNothingWhileDisabled) {
  auto& helicopter = MakeHelicopter();
  // Lets it come to rest first, so that settling on the ground isn't counted as movement.
  Seconds(0.5);
  const Vec3 parked = helicopter.GetTransform().GetPosition();
  Input().PressKey("Space");
  Input().SetAxis("Vertical", 1.0f);
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(2.0);
  EXPECT_NEAR(glm::distance(helicopter.GetTransform().GetPosition(), parked), 0.0f, 0.05f);
  EXPECT_NEAR(Yaw(helicopter), 0.0f, 0.5f);
}

TEST_F(HelicopterTest, ClimbsWithLiftThenHoldsItsAltitude) {
  auto& helicopter = MakeHelicopter();
  Seconds(0.5);
  helicopter.SetEnabled(true);
  Input().PressKey("Space");
  Seconds(3.0);
  Input().ReleaseKey("Space");
  EXPECT_GT(Y(helicopter), 8.0f);
  // The altitude to hold is taken a second after the key is released, when the rest of the climb
  // has had time to die away.
  Seconds(1.0);
  const float held = Y(helicopter);
  Seconds(4.0);
  EXPECT_NEAR(Y(helicopter), held, 0.5f);

  Input().SetAxis("Vertical", 1.0f);
  Seconds(3.0);
  EXPECT_GT(helicopter.GetTransform().GetPosition().z, 20.0f);
  EXPECT_NEAR(Y(helicopter), held, 1.5f);
}

TEST_F(HelicopterTest, DisablingMidAirLetsItFall) {
  auto& helicopter = MakeHelicopter();
  helicopter.SetEnabled(true);
  Input().PressKey("Space");
  Seconds(2.0);
  Input().ReleaseKey("Space");
  Seconds(2.0);
  const float high = Y(helicopter);
  helicopter.SetEnabled(false);
  // A free fall at 9.81 m/s² covers about 4.9 m in this second, well past the 2 m asked for.
  Seconds(1.0);
  EXPECT_LT(Y(helicopter), high - 2.0f);
}

TEST_F(HelicopterTest, FollowRigTrailsTheHelicopter) {
  auto& helicopter = MakeHelicopter();
  auto& rig = SceneObject::Create("Helicopter Camera").Add<packages::FollowCameraRig>();
  rig.SetTarget(&helicopter.GetSceneObject());
  helicopter.SetEnabled(true);
  Input().SetAxis("Vertical", 1.0f);
  Seconds(3.0);
  // It flies straight along +Z, so a negative z offset is behind it without turning the offset
  // into its own axes.
  const Vec3 offset = rig.GetTransform().GetPosition() - helicopter.GetTransform().GetPosition();
  EXPECT_LT(offset.z, -3.0f);
  EXPECT_GT(offset.y, 1.0f);
}

class TankTest : public VehicleTest {
 protected:
  // Half a second lets the tank drop from its starting height onto its wheels before the engine
  // starts.
  packages::TankController& Running() {
    auto& tank = MakeTank();
    Seconds(0.5);
    tank.StartEngine();
    return tank;
  }
};

TEST_F(TankTest, TurnsInPlaceWithSkidSteering) {
  auto& tank = Running();
  const Vec3 start = tank.GetTransform().GetPosition();
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(2.0);
  EXPECT_GT(Yaw(tank), 30.0f);  // to the right
  // The upper limit keeps the turn short of half a circle, beyond which Yaw would jump to negative
  // values.
  EXPECT_LT(Yaw(tank), 150.0f);
  const Vec3 moved = tank.GetTransform().GetPosition() - start;
  EXPECT_LT(glm::length(Vec3(moved.x, 0.0f, moved.z)), 0.5f);
  // The left track running forwards and the right one backwards is what turns it right without
  // driving it off.
  EXPECT_GT(tank.LeftTrackSpeed(), 0.0f);
  EXPECT_LT(tank.RightTrackSpeed(), 0.0f);
}

TEST_F(TankTest, DrivesOnlyWhileTheEngineRuns) {
  auto& tank = Running();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  const float driven = tank.GetTransform().GetPosition().z;
  EXPECT_GT(driven, 4.0f);
  EXPECT_GT(tank.GetSpeed(), 10.0f);
  // Vertical is still held at 1, so only the stopped engine can bring the tank to rest.
  tank.engineRunning = false;  // as the game stops a tank it leaves
  Seconds(3.0);
  EXPECT_LT(tank.GetSpeed(), 1.0f);
  const float stopped = tank.GetTransform().GetPosition().z;
  Seconds(1.0);
  EXPECT_NEAR(tank.GetTransform().GetPosition().z, stopped, 0.05f);
}

TEST_F(TankTest, GunTakesInputOnlyWhileEnabled) {
  auto& tank = MakeTank();
  auto& gun = tank.GetSceneObject().Add<packages::TankGunController>();
  SceneObject& turret = Place("Turret", {0.0f, 2.9f, 0.0f});
  turret.GetTransform().SetParent(&tank.GetTransform());
  SceneObject& barrel = Place("Barrel", {0.0f, 3.1f, 1.2f});
  barrel.GetTransform().SetParent(&turret.GetTransform());
  gun.turret = &turret;
  gun.barrel = &barrel;
  gun.SetEnabled(false);
  Input().SetAxis("Mouse X", 1.0f);
  Input().SetAxis("Mouse Y", 1.0f);
  Seconds(1.0);
  // An exact comparison: while disabled the gun must not have touched the turret's rotation at
  // all.
  EXPECT_EQ(turret.GetTransform().GetLocalRotation(), engine::IdentityRotation());
  gun.SetEnabled(true);
  // Enabling makes this gun the shared instance at once, before another frame runs.
  EXPECT_EQ(packages::TankGunController::Instance.Get(), &gun);
  Seconds(1.0);
  // A full axis for one second turns the turret by its speed in degrees, while the barrel stops at
  // its limit, which is why the pitch can be compared so closely.
  EXPECT_NEAR(gun.TurretYaw(), gun.turretSpeed, 2.0f);
  EXPECT_FLOAT_EQ(gun.BarrelPitch(), gun.maxBarrelPitch);
  EXPECT_GT(barrel.GetTransform().Forward().y, 0.2f);  // raised
}

TEST_F(TankTest, GunFindsTheSharedTankCameraOrReportsItsAbsence) {
  auto& tank = MakeTank();
  auto& gun = tank.GetSceneObject().Add<packages::TankGunController>();
  // The failed search returns null and logs one error, but must not be remembered: the next call
  // has to find the camera created since.
  EXPECT_EQ(gun.GetTankCamera(), nullptr);
  EXPECT_EQ(errors.size(), 1u);
  auto& camera = SceneObject::Create("Tank Camera").Add<packages::TankCamera>();
  EXPECT_EQ(gun.GetTankCamera(), &camera.GetSceneObject());
}

TEST_F(TankTest, WallClipProtectionPullsTheCameraInFrontOfAWall) {
  auto& tank = MakeTank();
  // a wall 5 m behind the tank, where the camera wants to be (9 m back)
  AddBox(Place("Wall", {0.0f, 2.0f, -5.0f}), {20.0f, 10.0f, 0.5f});
  auto& camera = SceneObject::Create("Tank Camera").Add<packages::TankCamera>();
  auto& wall = camera.GetSceneObject().Add<packages::WallClipProtection>();
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "protected" : "unprotected");
    wall.SetEnabled(on);
    camera.SetTarget(&tank.GetSceneObject());
    Frames(1);
    const float z = camera.GetTransform().GetPosition().z;
    if (on) {
      // The wall is 0.5 m thick and centred on z = -5, so its face towards the tank is at -4.75
      // and the camera has to be on the tank's side of that.
      EXPECT_GT(z, -5.0f + 0.25f);
    } else {
      EXPECT_LT(z, -8.0f);
    }
  }
}

}  // namespace
}  // namespace vehicletest
