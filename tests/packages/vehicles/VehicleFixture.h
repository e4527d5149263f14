/*
 * Builds a world with flat ground and puts vehicles and an officer into it from plain parts, so
 * that package tests can drive them without the content templates. A test makes an object, sets
 * values on the input state, steps frames and measures the result; the helpers at the end turn
 * seconds into frames, clean up between cases and work out headings and turning circles. Vehicles
 * face +Z when made, and right turns count as positive.
 */
#pragma once
// A world with flat ground and builders for the vehicles and the officer, laid out like
// their templates, for the package tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/WheelVehicle.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/character/ThirdPersonUserControl.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/tank/TankController.h"
#include "platform/packages/tank/TankGunController.h"

namespace vehicletest {

using engine::SceneObject;
using engine::Vec3;

// Returns the object it was given, so that a call can wrap Place and the result be tagged or
// extended further.
inline SceneObject& AddBox(SceneObject& object, const Vec3& size, const Vec3& center = Vec3(0.0f)) {
  auto& box = object.Add<engine::BoxCollider>();
  box.SetSize(size);
  box.SetCenter(center);
  return object;
}

// Wheels in pairs across the axle lines at `zs`; `spread` 0 puts one wheel per line (a bike).
inline void AddWheels(engine::WheelVehicle& vehicle, float spread, std::initializer_list<float> zs, float radius,
                      bool steerFront, bool driveRear) {
  // The largest z is the front axle, so `zs` must hold at least one value. The comparisons with it
  // below can be exact, as it is a copy of one of them.
  const float front = *std::max_element(zs.begin(), zs.end());
  const std::vector<float> xs = spread > 0.0f ? std::vector<float>{-spread, spread} : std::vector<float>{0.0f};
  for (const float z : zs)
    for (const float x : xs) {
      // Wheels are added line by line in the order of `zs`, left before right: for the car's
      // {-1.35, 1.35}, wheels 0 and 1 are the rear pair and 2 and 3 the front pair.
      engine::WheelDefinition wheel;
      wheel.connectionPoint = {x, 0.3f, z};
      wheel.radius = radius;
      wheel.suspensionRestLength = 0.3f;
      wheel.steered = steerFront && z == front;
      wheel.driven = driveRear && z != front;
      vehicle.wheels.push_back(wheel);
    }
}

class VehicleTest : public enginetest::WorldTest {
 protected:
  VehicleTest() {
    engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
    // One metre thick and centred at -0.5, so its top is at y = 0. It reaches 200 m from the
    // origin each way, which bounds how far a test can drive.
    AddBox(SceneObject::Create("Ground"), {400.0f, 1.0f, 400.0f}, {0.0f, -0.5f, 0.0f});
  }

  SceneObject& Place(const std::string& name, const Vec3& position) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    return object;
  }

  packages::CarController& MakeCar(const Vec3& position = {0.0f, 1.0f, 0.0f}, const std::string& name = "Police Car") {
    // The box runs from 0.1 to 1.0 m above the car's origin, which leaves the space below it to
    // the wheels.
    SceneObject& car = AddBox(Place(name, position), {1.8f, 0.9f, 4.4f}, {0.0f, 0.55f, 0.0f});
    car.SetTag("PoliceCar");
    auto& body = car.Add<engine::PhysicsBody>();
    body.mass = 1200.0f;
    body.friction = 0.1f;
    AddWheels(car.Add<engine::WheelVehicle>(), 0.8f, {-1.35f, 1.35f}, 0.36f, true, true);
    return car.Add<packages::CarController>();
  }

  packages::BikeController& MakeBike(const Vec3& position = {0.0f, 1.0f, 0.0f}) {
    SceneObject& bike = AddBox(Place("Police Bike", position), {0.5f, 0.8f, 1.9f}, {0.0f, 0.45f, 0.0f});
    bike.SetTag("PoliceBike");
    bike.Add<engine::PhysicsBody>().mass = 250.0f;
    auto& wheels = bike.Add<engine::WheelVehicle>();
    wheels.rollInfluence = 0.0f;
    AddWheels(wheels, 0.0f, {-0.7f, 0.7f}, 0.33f, true, true);
    auto& controller = bike.Add<packages::BikeController>();
    controller.SetEnabled(false);  // parked, as in its template
    return controller;
  }

  packages::HelicopterController& MakeHelicopter(const Vec3& position = {0.0f, 0.0f, 0.0f}) {
    // The box's underside is level with the object's origin, so at the default height it stands on
    // the ground with no drop.
    SceneObject& helicopter = AddBox(Place("Police Helicopter", position), {2.2f, 2.2f, 8.0f}, {0.0f, 1.1f, 0.0f});
    helicopter.Add<engine::PhysicsBody>().mass = 1500.0f;
    auto& controller = helicopter.Add<packages::HelicopterController>();
    // Left off like the bike's controller; a test has to enable it before input has an effect.
    controller.SetEnabled(false);
    return controller;
  }

  packages::TankController& MakeTank(const Vec3& position = {0.0f, 1.0f, 0.0f}) {
    SceneObject& tank = Place("Tank", position);
    tank.Add<engine::PhysicsBody>().mass = 20000.0f;
    auto& wheels = tank.Add<engine::WheelVehicle>();
    wheels.frictionSlip = 1.0f;
    // No wheel is steered or driven here, so moving and turning are left to the tank's controller.
    AddWheels(wheels, 1.4f, {-2.0f, 0.0f, 2.0f}, 0.45f, false, false);
    SceneObject& body = AddBox(Place("Body", position), {3.4f, 1.6f, 6.5f}, {0.0f, 0.9f, 0.0f});
    // The tag and the collider are on this child and not on the tank itself, so a search by tag
    // finds the child.
    body.SetTag("Tank");
    body.GetTransform().SetParent(&tank.GetTransform());
    return tank.Add<packages::TankController>();
  }

  // The on-foot officer, dynamic as he is once the game has handed him his body.
  packages::ThirdPersonCharacter& MakeOfficer(const Vec3& position = {0.0f, 0.0f, 0.0f}) {
    SceneObject& officer = Place("Police Officer", position);
    auto& capsule = officer.Add<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Centred at half its height, which puts his feet at the object's position.
    capsule.SetCenter({0.0f, 0.9f, 0.0f});
    officer.Add<engine::PhysicsBody>().mass = 80.0f;
    officer.Add<engine::Animator>().graph = engine::AnimatorGraph::Load("animators/officer.json");
    auto& character = officer.Add<packages::ThirdPersonCharacter>();
    officer.Add<packages::ThirdPersonUserControl>();
    return character;
  }

  // Rounds to the nearest whole frame at 60 a second: 0.56 s is 33.6 and runs 34 frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Ends one case of a table: the controls let go and the vehicle gone, so the next case
  // starts on an empty road.
  void ClearRoad(SceneObject& vehicle) {
    // Only these two axes and this key are let go; a case that uses the mouse or another key must
    // release it itself. The vehicle is gone after the frame below, so its reference must not be
    // used again.
    Input().ClearAxis("Vertical");
    Input().ClearAxis("Horizontal");
    Input().ReleaseKey("Space");
    engine::Destroy(&vehicle);
    Frames(1);
  }
  // The circle, metres across, a vehicle drives through `frames` frames, `hold` run before each
  // (it holds the speed); 0 when it hardly turned.
  template <class Hold>
  float TurningCircle(const SceneObject& vehicle, int frames, Hold hold) {
    // The path length divided by the angle turned in radians is the radius, and twice that the
    // width: 31.4 m over a quarter turn gives 40 m. The run has to stay under half a circle and go
    // to the right, because the angle wraps at 180 degrees and a left turn is negative, which
    // returns 0.
    const Vec3 before = vehicle.GetTransform().Forward();
    float metres = 0.0f;
    Vec3 last = vehicle.GetTransform().GetPosition();
    for (int frame = 0; frame < frames; ++frame) {
      hold();
      Frames(1);
      metres += glm::distance(vehicle.GetTransform().GetPosition(), last);
      last = vehicle.GetTransform().GetPosition();
    }
    const float turned = glm::radians(Turned(before, vehicle.GetTransform().Forward()));
    // 0.05 radians is just under 3 degrees; the limit also keeps a straight run from dividing by
    // zero.
    return turned > 0.05f ? 2.0f * metres / turned : 0.0f;
  }
  // Degrees a vehicle's heading turned between two of its forward directions, right positive.
  static float Turned(const Vec3& from, const Vec3& to) {
    // The cross and dot products on the ground plane, so height is ignored and neither vector
    // needs unit length. From (0, 0, 1) to (1, 0, 0) this is atan2(1, 0), or 90 degrees.
    return glm::degrees(std::atan2(from.z * to.x - from.x * to.z, from.x * to.x + from.z * to.z));
  }
  engine::InputState& Input() { return world.Service<engine::InputState>(); }
};

}  // namespace vehicletest
