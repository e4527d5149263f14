/*
 * Parks a vehicle at the origin, lets its chase camera settle, drags the view a quarter turn round
 * it and checks that the camera keeps up, stays there a while and then returns behind. The car and
 * bike cameras run through the same steps, and each round removes its camera and vehicle before
 * the next.
 */
#include <functional>

#include "VehicleFixture.h"
#include "platform/packages/bike/BikeCamera.h"
#include "platform/packages/car/CarCamera.h"

namespace vehicletest {
namespace {

class ChaseCameraTest : public VehicleTest {};

TEST_F(ChaseCameraTest, ADragSwingsTheVehicleCameraRoundAtOnceAndItComesBackBehind) {
  struct Case {
    const char* name;
    std::function<SceneObject&()> make;  // the camera, following a parked vehicle at the origin
  };
  const Case cases[] = {
      {"car camera",
       [this]() -> SceneObject& {
         SceneObject& car = MakeCar().GetSceneObject();
         auto& camera = SceneObject::Create("Car Camera").Add<packages::CarCamera>();
         camera.SetTarget(&car);
         return camera.GetSceneObject();
       }},
      {"bike camera",
       [this]() -> SceneObject& {
         SceneObject& bike = MakeBike().GetSceneObject();
         auto& camera = SceneObject::Create("Bike Camera").Add<packages::BikeCamera>();
         camera.bikeBody = &bike;
         return camera.GetSceneObject();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& camera = c.make();
    Seconds(1.0);
    // the camera's bearing round the vehicle: 0 right behind it, 90 on its left (looking right)
    const auto bearing = [&] {
      // The vehicle stands at the origin, so the negated camera position points to it. A camera at
      // x = -9 gives +X, a bearing of 90.
      const Vec3 toVehicle = -camera.GetTransform().GetPosition();
      return Turned(Vec3(0.0f, 0.0f, 1.0f), Vec3(toVehicle.x, 0.0f, toVehicle.z));
    };
    EXPECT_NEAR(bearing(), 0.0f, 3.0f);
    Input().SetAxis("Mouse X", 1.0f);
    Seconds(0.75);  // 90 degrees of drag
    Input().ClearAxis("Mouse X");
    EXPECT_NEAR(bearing(), 90.0f, 10.0f) << "the view keeps up with the drag";
    Seconds(1.0);
    EXPECT_NEAR(bearing(), 90.0f, 10.0f) << "it stays where the player turned it a moment";
    // With the second before it, this makes 3.5 s since the drag ended.
    Seconds(2.5);
    EXPECT_NEAR(bearing(), 0.0f, 5.0f) << "and comes back behind";
    engine::Destroy(&camera);
    Frames(1);
    // The case returns only its camera, so its vehicle is found by name; the other lookup finds
    // none and is skipped.
    for (SceneObject* vehicle : {SceneObject::Find("Police Car"), SceneObject::Find("Police Bike")})
      if (vehicle) engine::Destroy(vehicle);
    Frames(1);
  }
}

}  // namespace
}  // namespace vehicletest
