#include "VehicleFixture.h"
#include "platform/engine/time/Time.h"
#include "platform/packages/car/CarCamera.h"
#include "platform/packages/car/CarControls.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/car/CarSettings.h"
#include "platform/packages/car/PedalButton.h"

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
    Seconds(0.5);
    return car;
  }
  float Z(const CarController& car) { return car.GetTransform().GetPosition().z; }
};

TEST_F(CarTest, ThrottleAcceleratesAndReportsKmh) {
  CarController& car = PlayerCar();
  EXPECT_NEAR(car.GetSpeed(), 0.0f, 0.5f);
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  const auto* body = car.Get<engine::PhysicsBody>();
  EXPECT_GT(car.GetSpeed(), 15.0f);
  EXPECT_NEAR(car.GetSpeed(), 3.6f * glm::length(body->GetVelocity()), 1.0f);
  EXPECT_GT(Z(car), 3.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CarTest, BrakeInputReversesOnceStopped) {
  CarController& car = PlayerCar();
  Input().SetAxis("Vertical", -1.0f);
  Seconds(2.0);
  EXPECT_LT(Z(car), -1.0f);
  EXPECT_GT(car.GetSpeed(), 3.0f);  // reversing still reads positive
}

TEST_F(CarTest, KillEngineStopsRespondingAndHoldsTheCar) {
  CarController& car = PlayerCar();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(1.5);
  ASSERT_GT(car.GetSpeed(), 10.0f);
  car.KillEngine();
  EXPECT_FALSE(car.engineRunning);
  Seconds(3.0);
  EXPECT_LT(car.GetSpeed(), 0.5f);
  const float parked = Z(car);
  Seconds(1.0);  // throttle still held
  EXPECT_NEAR(Z(car), parked, 0.05f);
}

TEST_F(CarTest, SteeringRightTurnsRight) {
  CarController& car = PlayerCar();
  Input().SetAxis("Vertical", 1.0f);
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(2.0);
  EXPECT_GT(car.GetTransform().GetPosition().x, 0.5f);
}

TEST_F(CarTest, FullLockTurnsAtASteadyRateAtStreetSpeeds) {
  // a key held for the same time turns the car as far whether it is slow or fast
  for (const float speed : {20.0f, 35.0f, 50.0f}) {
    SCOPED_TRACE(testing::Message() << speed << " km/h");
    CarController& car = PlayerCar();
    Input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 900 && car.GetSpeed() < speed; ++frame) Frames(1);
    Input().SetAxis("Vertical", 0.0f);
    Input().SetAxis("Horizontal", 1.0f);
    Seconds(0.5);  // the wheels reach full lock
    const Vec3 before = car.GetTransform().Forward();
    Seconds(0.5);
    const float rate = Turned(before, car.GetTransform().Forward()) / 0.5f;
    EXPECT_GT(rate, 30.0f);
    EXPECT_LT(rate, 50.0f);
    ClearRoad(car.GetSceneObject());
  }
}

TEST_F(CarTest, SteeringTurnsOutOverAMomentAndCentresQuicker) {
  CarController& car = PlayerCar();
  const auto* wheels = car.Get<engine::WheelVehicle>();
  const auto frontAngle = [&] {
    const Vec3 axle = wheels->GetWheelPose(wheels->WheelCount() - 1).rotation * Vec3(1.0f, 0.0f, 0.0f);
    return glm::degrees(std::atan2(-axle.z, axle.x));
  };
  const float lock = car.tuning.maxSteerAngle;  // standing still
  Input().SetAxis("Horizontal", 1.0f);
  Seconds(0.1);
  EXPECT_GT(frontAngle(), 0.1f * lock);
  EXPECT_LT(frontAngle(), 0.6f * lock);
  Seconds(0.3);
  EXPECT_NEAR(frontAngle(), lock, 0.5f);
  Input().SetAxis("Horizontal", 0.0f);
  Seconds(0.1);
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
    CarController& car = MakeCar({0.0f, 1.0f, 20.0f * static_cast<float>(&c - cases)}, c.name);
    CarController& other = MakeCar({10.0f, 1.0f, 20.0f * static_cast<float>(&c - cases)}, "Other");
    CarSceneManager::Current().RegisterPlayerVehicle(c.registered ? &car : &other);
    if (c.engine) car.StartEngine();
    Seconds(0.5);
    const float start = Z(car);
    Input().SetAxis("Vertical", 1.0f);
    Seconds(1.5);
    Input().ClearAxis("Vertical");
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
    packages::CarSettings::Current().onScreenControls = onScreen;
    CarController& car = PlayerCar();
    const float start = Z(car);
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
  EXPECT_GT(glm::dot(camera.GetTransform().Forward(), toCar), 0.9f);
}

TEST_F(CarTest, CameraHoldsStillWhileThePauseStopsTime) {
  CarController& car = MakeCar();
  auto& camera = SceneObject::Create("Car Camera").Add<packages::CarCamera>();
  camera.SetTarget(&car.GetSceneObject());
  const Vec3 before = camera.GetTransform().GetPosition();
  car.GetTransform().SetPosition({0.0f, 1.0f, 20.0f});
  engine::Time::SetTimeScale(0.0f);
  Frames(5);
  EXPECT_EQ(camera.GetTransform().GetPosition(), before);
  engine::Time::SetTimeScale(1.0f);
  Frames(30);
  EXPECT_GT(camera.GetTransform().GetPosition().z, before.z + 10.0f);
}

}  // namespace
}  // namespace vehicletest
