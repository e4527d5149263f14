/*
 * Drives simulated cars and measures the outcome in metres, degrees and km/h: acceleration,
 * braking, steering, wall hits, on-screen controls and cameras. A car answers the player only when
 * it is registered with CarSceneManager and its engine is on, so many tests start from PlayerCar,
 * which does both and waits for the car to settle. Input comes from an axis, a key or an on-screen
 * button and is held while frames run. Tests that loop over cases remove their cars before the
 * next case, since the scene manager, the settings and the input are shared between them.
 */
#include "VehicleFixture.h"
#include "platform/engine/time/Time.h"
#include "platform/packages/car/CarCamera.h"
#include "platform/packages/car/CarControls.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/car/CarSettings.h"
#include "platform/packages/car/PedalButton.h"
#include "platform/packages/input/OnScreenInput.h"

namespace vehicletest {
namespace {

using packages::CarController;
using packages::CarSceneManager;

class CarTest : public VehicleTest {
 protected:
  // A registered car with its engine on, settled on its wheels.
  CarController& PlayerCar() {
    CarController& car = MakeCar();
    CarSceneManager::Current().RegisterPlayerVehicle(&car);
    car.StartEngine();
    // Measurements start from a car at rest, so the drop onto its wheels isn't taken for driving.
    Seconds(0.5);
    return car;
  }
  // A car that hasn't been turned faces +Z, so a growing value is driving forwards and a falling
  // one is reversing.
  float Z(const CarController& car) { return car.GetTransform().GetPosition().z; }
};

TEST_F(CarTest, ThrottleAcceleratesAndReportsKmh) {
  CarController& car = PlayerCar();
  EXPECT_NEAR(car.GetSpeed(), 0.0f, 0.5f);
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  const auto* body = car.Get<engine::PhysicsBody>();
  EXPECT_GT(car.GetSpeed(), 15.0f);
  // The factor 3.6 turns metres per second into km/h: a body at 10 m/s has to read as about 36.
  EXPECT_NEAR(car.GetSpeed(), 3.6f * glm::length(body->GetVelocity()), 1.0f);
  EXPECT_GT(Z(car), 3.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CarTest, BackBrakesWhileMovingAndReversesOnlyOnceStoppedAndNotFast) {
  struct Case {
    const char* name;
    float startKmh;
    bool pedal;  // the on-screen BACK pedal instead of S
  };
  const Case cases[] = {
      {"S from standstill", 0.0f, false},
      {"S at 40 km/h", 40.0f, false},
      {"BACK pedal at 40 km/h", 40.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& canvas = SceneObject::Create("Car Controls");
    auto& brake = SceneObject::Create("Brake").Add<packages::PedalButton>();
    // Built for the key cases too, where the pedal is there but stays unpressed.
    canvas.Add<packages::CarControls>().brakePedal = &brake;
    CarController& car = PlayerCar();
    const auto* wheels = car.Get<engine::WheelVehicle>();
    Input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 900 && car.GetSpeed() < c.startKmh; ++frame) Frames(1);
    // Lets go of the throttle, so that only the key or the pedal acts from here on.
    Input().ClearAxis("Vertical");
    if (c.pedal) brake.Press();
    else Input().PressKey("S");
    const float braking = Z(car);
    // The value -1 stands for "not stopped yet". That works because a moving car has driven from
    // near z = 0 towards +Z, so its real stopping point is positive. From standstill, the braking
    // point is already the stopping point.
    float stoppedAt = c.startKmh > 0.0f ? -1.0f : braking;
    float fastestBack = 0.0f;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      Frames(1);
      const float speed = wheels->GetSpeedKmh();  // negative backwards
      if (stoppedAt < 0.0f) {
        // Checked only until the stop is noted. A reverse that cut in too early fails on the very
        // frame it happens.
        ASSERT_GT(speed, -0.5f) << "backwards before it had stopped, frame " << frame;
        // The position is taken once, on the first frame below 0.5 km/h; later frames skip this
        // block.
        if (speed < 0.5f) stoppedAt = Z(car);
      }
      fastestBack = std::max(fastestBack, -speed);
    }
    // This also catches a car that never stopped, because stoppedAt is then still -1.
    ASSERT_GE(stoppedAt, braking);
    EXPECT_LT(stoppedAt - braking, 15.0f) << "a brake worth the name";
    EXPECT_LT(Z(car), stoppedAt - 5.0f) << "it reverses once stopped";
    // Reverse must get to 80% of its top speed within the eight seconds, and may pass the top by
    // less than 1 km/h.
    EXPECT_GT(fastestBack, 0.8f * car.tuning.reverseTopSpeed);
    EXPECT_LT(fastestBack, car.tuning.reverseTopSpeed + 1.0f);
    Input().ReleaseKey("S");
    engine::Destroy(&canvas);
    engine::Destroy(&brake.GetSceneObject());
    ClearRoad(car.GetSceneObject());
  }
}

TEST_F(CarTest, AGlancingHitOnABuildingSlidesTheCarAlongAndAHeadOnOneBacksOff) {
  // a 10 m building whose south-west corner is at (10, 20); the car comes at it from the
  // south-west, and a player who keeps the throttle on or backs up must get away from it
  AddBox(Place("Building", {15.0f, 0.0f, 25.0f}), {10.0f, 20.0f, 10.0f}, {0.0f, 10.0f, 0.0f});
  struct Case {
    const char* name;
    float yaw;  // heading on the way in, degrees from +Z towards +X
    Vec3 start;
  };
  // The starts are chosen to meet the wall. At 15 degrees a car moves about 0.27 m towards +X for
  // each metre of +Z, so from x = 3.5 its centre would reach x = 10 near z = 26, between the
  // wall's ends at 20 and 30.
  const Case cases[] = {
      {"glancing, along the west wall", 15.0f, {3.5f, 1.0f, 2.0f}},
      {"across the corner", 45.0f, {-2.0f, 1.0f, 8.0f}},
      {"nearly head-on into the west wall", 80.0f, {-4.0f, 1.0f, 22.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up by hand, because PlayerCar takes neither a start position nor a heading.
    CarController& car = MakeCar(c.start);
    car.GetTransform().SetRotation(engine::FromEuler({0.0f, c.yaw, 0.0f}));
    CarSceneManager::Current().RegisterPlayerVehicle(&car);
    car.StartEngine();
    const auto tilt = [&] { return glm::degrees(std::acos(std::clamp(car.GetTransform().Up().y, -1.0f, 1.0f))); };
    float mostTilt = 0.0f;
    Input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 4 * 60; ++frame) {
      Frames(1);
      mostTilt = std::max(mostTilt, tilt());
    }
    // Where four seconds of pushing have left the car; the way it backs off is measured from here.
    const Vec3 pressed = car.GetTransform().GetPosition();
    Input().SetAxis("Vertical", -1.0f);
    for (int frame = 0; frame < 4 * 60; ++frame) {
      Frames(1);
      // The same maximum runs on through the reversing, so climbing the wall in either direction
      // counts.
      mostTilt = std::max(mostTilt, tilt());
    }
    EXPECT_LT(mostTilt, 8.0f) << "it never climbs the wall";
    EXPECT_GT(glm::distance(car.GetTransform().GetPosition(), pressed), 3.0f) << "backing up gets it off the wall";
    // Only the 15-degree case has to get past the wall's far end at z = 30. The steeper ones may
    // stay pressed against it, as long as they can back away.
    if (c.yaw < 30.0f) {
      EXPECT_GT(pressed.z, 30.0f) << "a glancing hit slides it on along the wall";
    }
    ClearRoad(car.GetSceneObject());
  }
}

TEST_F(CarTest, KillEngineStopsRespondingAndHoldsTheCar) {
  CarController& car = PlayerCar();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(1.5);
  ASSERT_GT(car.GetSpeed(), 10.0f);
  // The axis stays at 1, so the car has to come to rest and hold against an open throttle.
  car.KillEngine();
  EXPECT_FALSE(car.engineRunning);
  Seconds(3.0);
  EXPECT_LT(car.GetSpeed(), 0.5f);
  const float parked = Z(car);
  Seconds(1.0);  // throttle still held
  // The speed limit alone would let a slow creep through: 0.4 km/h is 11 cm in a second, which
  // fails here.
  EXPECT_NEAR(Z(car), parked, 0.05f);
}

TEST_F(CarTest, SteeringRightTurnsRight) {
  CarController& car = PlayerCar();
  Input().SetAxis("Vertical", 1.0f);
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(2.0);
  // For a car that set off along +Z, its right is +X.
  EXPECT_GT(car.GetTransform().GetPosition().x, 0.5f);
}

TEST_F(CarTest, FullLockTurnsAtASteadyRateAtStreetSpeeds) {
  // a key held for the same time turns the car as far whether it is slow or fast, up to the
  // speed where the tyres' grip takes over
  for (const float speed : {20.0f, 35.0f}) {
    SCOPED_TRACE(testing::Message() << speed << " km/h");
    CarController& car = PlayerCar();
    Input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 900 && car.GetSpeed() < speed; ++frame) Frames(1);
    // The car coasts through the turn, so the throttle adds nothing to the measured rate.
    Input().SetAxis("Vertical", 0.0f);
    Input().SetAxis("Horizontal", 1.0f);
    Seconds(0.5);  // the wheels reach full lock
    const Vec3 before = car.GetTransform().Forward();
    Seconds(0.5);
    // Turned gives degrees, so dividing by the half second gives degrees a second: 30 degrees
    // turned is a rate of 60, in the middle of the allowed band. The sign is kept, so a turn to
    // the left fails.
    const float rate = Turned(before, car.GetTransform().Forward()) / 0.5f;
    EXPECT_GT(rate, 50.0f);
    EXPECT_LT(rate, 70.0f);
    ClearRoad(car.GetSceneObject());
  }
}

TEST_F(CarTest, SteeringResponseMeetsItsTargets) {
  // targets a player can drive the city by: full lock in a fraction of a second, from the
  // keys and the on-screen arrows alike; a tight circle at street speed, a wide, stable one
  // at avenue speed (the lock eases off so that the sideways pull stays within the tyres)
  struct Case {
    const char* name;
    float speed;               // km/h held through the turn
    bool arrow;                // steered with the on-screen arrow instead of the key
    float lockSeconds;         // at most, to full lock
    float minCircle, maxCircle;  // turning circle, metres across
  };
  const Case cases[] = {
      {"20 km/h, key", 20.0f, false, 0.35f, 8.0f, 16.0f},
      {"20 km/h, on-screen arrow", 20.0f, true, 0.35f, 8.0f, 16.0f},
      // a right turn at a junction from the near lane into a 12 m street
      {"40 km/h, key", 40.0f, false, 0.35f, 16.0f, 24.0f},
      {"60 km/h, key", 60.0f, false, 0.35f, 40.0f, 70.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarController& car = PlayerCar();
    // Null in the key cases, and so also the switch between arrow and key further down.
    auto* arrow = c.arrow ? &SceneObject::Create("Right Arrow").Add<packages::OnScreenAxis>() : nullptr;
    // up to speed, then held there by the throttle through the turn
    const auto holdSpeed = [&] { Input().SetAxis("Vertical", car.GetSpeed() < c.speed ? 1.0f : 0.0f); };
    for (int frame = 0; frame < 1200 && car.GetSpeed() < c.speed; ++frame) {
      holdSpeed();
      Frames(1);
    }
    // Makes sure the run-up reached the speed, as the limits for this case hold only there.
    ASSERT_GE(car.GetSpeed(), c.speed - 1.0f);
    if (arrow) arrow->Press();
    else Input().PressKey("D");
    const auto* wheels = car.Get<engine::WheelVehicle>();
    std::vector<float> angles;  // of the front wheel against the body, each frame for a second
    for (int frame = 0; frame < 60; ++frame) {
      holdSpeed();
      Frames(1);
      // The axle is the wheel's own x axis. Rolling turns the wheel around it and leaves it where
      // it is, so its angle to the car's right side is the steering alone.
      const Vec3 axle = wheels->GetWheelPose(wheels->WheelCount() - 1).rotation * Vec3(1.0f, 0.0f, 0.0f);
      angles.push_back(std::abs(Turned(car.GetTransform().Right(), axle)));
    }
    // Full lock is taken to be the angle at the end of the second, reached on the first frame with
    // 95% of it. If the last angle is 20 degrees, the first of 19 or more counts. The last frame
    // meets the condition itself, so the search finds one.
    const auto reached = std::find_if(angles.begin(), angles.end(), [&](float a) { return a >= 0.95f * angles.back(); });
    // The index counts from 0 and the first angle is taken after one frame, hence the 1: index 9
    // is ten frames, or 0.17 s.
    const float lockAt = static_cast<float>(reached - angles.begin() + 1) / 60.0f;
    EXPECT_GT(lockAt, 0.0f);
    EXPECT_LE(lockAt, c.lockSeconds);
    // The speed is held during the measurement as well, since a car that slowed down would turn a
    // different circle.
    const float circle = TurningCircle(car.GetSceneObject(), 60, holdSpeed);
    ASSERT_GT(circle, 0.0f);
    EXPECT_GE(circle, c.minCircle);
    EXPECT_LE(circle, c.maxCircle);
    Input().ReleaseKey("D");
    if (arrow) engine::Destroy(&arrow->GetSceneObject());
    ClearRoad(car.GetSceneObject());
  }
}

TEST_F(CarTest, SteeringTurnsOutOverAMomentAndCentresQuicker) {
  CarController& car = PlayerCar();
  const auto* wheels = car.Get<engine::WheelVehicle>();
  // A signed angle, positive to the right: steering right swings the axle from +X towards -Z. It
  // is taken in world axes, which works because the car stands still and faces +Z.
  const auto frontAngle = [&] {
    const Vec3 axle = wheels->GetWheelPose(wheels->WheelCount() - 1).rotation * Vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(-axle.z, axle.x));
  };
  const float lock = car.tuning.maxSteerAngle;  // standing still
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(0.1);
  // The wheel must be on its way but not there yet: with a lock of 30 degrees, between 3 and 18
  // after 0.1 s.
  EXPECT_GT(frontAngle(), 0.1f * lock);
  EXPECT_LT(frontAngle(), 0.6f * lock);
  Seconds(0.3);
  EXPECT_NEAR(frontAngle(), lock, 0.5f);
  Input().SetAxis("Horizontal", 0.0f);
  Seconds(0.1);
  // Centring has to finish in the same 0.1 s in which turning out may cover at most 60% of the
  // way.
  EXPECT_NEAR(frontAngle(), 0.0f, 0.5f);
}

TEST_F(CarTest, OnlyThePlayersRunningCarTakesInput) {
  struct Case {
    const char* name;
    bool registered;
    bool engine;
    bool moves;
  } cases[] = {
      {"player's car, engine on", true, true, true},
      {"player's car, engine off", true, false, false},
      {"other car, engine on", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer difference is the case's index, so the rows stand at z = 0, 20 and 40, with the
    // second car 10 m to the side.
    CarController& car = MakeCar({0.0f, 1.0f, 20.0f * static_cast<float>(&c - cases)}, c.name);
    CarController& other = MakeCar({10.0f, 1.0f, 20.0f * static_cast<float>(&c - cases)}, "Other");
    // One of the two is registered in each case, so the last case has a player's car too, just not
    // the one that is measured.
    CarSceneManager::Current().RegisterPlayerVehicle(c.registered ? &car : &other);
    if (c.engine) car.StartEngine();
    Seconds(0.5);
    const float start = Z(car);
    Input().SetAxis("Vertical", 1.0f);
    Seconds(1.5);
    // Released here, so the next case's car settles without a throttle left on.
    Input().ClearAxis("Vertical");
    // More than 1 m counts as driven, so a small shift while settling doesn't.
    EXPECT_EQ(Z(car) - start > 1.0f, c.moves) << "moved " << Z(car) - start;
    engine::Destroy(&car.GetSceneObject());
    engine::Destroy(&other.GetSceneObject());
    Frames(1);
  }
}

TEST_F(CarTest, OnScreenPedalsDriveOnlyWithTheOnScreenSwitchOn) {
  for (const bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "switch on" : "switch off");
    auto& canvas = SceneObject::Create("Car Controls");
    auto& throttle = SceneObject::Create("Throttle").Add<packages::PedalButton>();
    auto& controls = canvas.Add<packages::CarControls>();
    controls.throttlePedal = &throttle;
    // The settings are shared between rounds, so each round sets the switch for itself.
    packages::CarSettings::Current().onScreenControls = onScreen;
    CarController& car = PlayerCar();
    const float start = Z(car);
    // The same press in both rounds; with the switch off it must move nothing.
    throttle.Press();
    Seconds(1.5);
    EXPECT_EQ(Z(car) - start > 1.0f, onScreen);
    engine::Destroy(&car.GetSceneObject());
    engine::Destroy(&canvas);
    Frames(1);
  }
}

TEST_F(CarTest, CameraEndsBehindAndAboveItsTarget) {
  CarController& car = PlayerCar();
  auto& camera = SceneObject::Create("Car Camera").Add<packages::CarCamera>();
  camera.SetTarget(&car.GetSceneObject());
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  const Vec3 offset = camera.GetTransform().GetPosition() - car.GetTransform().GetPosition();
  EXPECT_LT(glm::dot(offset, car.GetTransform().Forward()), -3.0f);
  EXPECT_GT(offset.y, 1.0f);
  const Vec3 toCar = glm::normalize(car.GetTransform().GetPosition() - camera.GetTransform().GetPosition());
  // A value of 0.9 is about 26 degrees, so the camera may look past the car's centre but not away
  // from it.
  EXPECT_GT(glm::dot(camera.GetTransform().Forward(), toCar), 0.9f);
}

TEST_F(CarTest, CameraHoldsStillWhileThePauseStopsTime) {
  CarController& car = MakeCar();
  auto& camera = SceneObject::Create("Car Camera").Add<packages::CarCamera>();
  camera.SetTarget(&car.GetSceneObject());
  const Vec3 before = camera.GetTransform().GetPosition();
  // Puts the car far ahead, so a camera that still followed during the pause would have to move.
  car.GetTransform().SetPosition({0.0f, 1.0f, 20.0f});
  engine::Time::SetTimeScale(0.0f);
  Frames(5);
  // Compared exactly, because even a tiny smoothing step would mean the pause had let time
  // through.
  EXPECT_EQ(camera.GetTransform().GetPosition(), before);
  // Time runs again, to show that the camera was waiting and isn't stuck: 30 frames must bring it
  // more than 10 of the 20 metres.
  engine::Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_GT(camera.GetTransform().GetPosition().z, before.z + 10.0f);
}

}  // namespace
}  // namespace vehicletest
