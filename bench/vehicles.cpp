// A game-scene-like frame: the walking officer with his camera, four driven vehicles (car,
// bike, helicopter, tank, each with its camera) and parked ones on a street grid, physics
// included; and the cost of one raycast vehicle in a physics step.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/bike/BikeCamera.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/camera/Camera.h"
#include "platform/packages/camera/FollowCameraRig.h"
#include "platform/packages/car/CarCamera.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/character/ThirdPersonCharacter.h"
#include "platform/packages/character/ThirdPersonUserControl.h"
#include "platform/packages/helicopter/HelicopterController.h"
#include "platform/packages/tank/TankCamera.h"
#include "platform/packages/tank/TankController.h"
#include "platform/packages/tank/WallClipProtection.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

void Box(const std::string& name, const Vec3& position, const Vec3& size) {
  SceneObject& object = SceneObject::Create(name);
  object.GetTransform().SetPosition(position);
  object.Add<engine::BoxCollider>().SetSize(size);
}

// Ground wide enough for every parked row, and a 4 x 4 grid of blocks, as the city's
// streets are laid out.
void BuildCity() {
  Box("Ground", {0.0f, -0.5f, 0.0f}, {3000.0f, 1.0f, 3000.0f});
  for (int x = 0; x < 4; ++x)
    for (int z = 0; z < 4; ++z)
      Box("Block", {-90.0f + 60.0f * static_cast<float>(x), 10.0f, -90.0f + 60.0f * static_cast<float>(z)},
          {40.0f, 20.0f, 40.0f});
}

SceneObject& Spawn(const char* name, const Vec3& position) {
  SceneObject* vehicle = engine::CreateFromTemplate(engine::TemplateRef{name}, position, engine::IdentityRotation());
  if (!vehicle) std::abort();  // the benchmark is meaningless without its templates
  return *vehicle;
}

template <class Rig>
Rig& CameraOn() {
  SceneObject& object = SceneObject::Create("Camera");
  object.Add<packages::Camera>();
  return object.Add<Rig>();
}

void BuildOfficer() {
  SceneObject& officer = SceneObject::Create("Police Officer");
  officer.GetTransform().SetPosition({-60.0f, 0.0f, 60.0f});  // on a junction, clear of the blocks
  auto& capsule = officer.Add<engine::CapsuleCollider>();
  capsule.SetHeight(1.8f);
  capsule.SetCenter({0.0f, 0.9f, 0.0f});
  officer.Add<engine::PhysicsBody>().mass = 80.0f;
  officer.Add<engine::Animator>().graph = engine::AnimatorGraph::Load("animators/officer.json");
  officer.Add<packages::ThirdPersonCharacter>();
  officer.Add<packages::ThirdPersonUserControl>();
  CameraOn<packages::FollowCameraRig>().SetTarget(&officer);
}

void BuildDrivenVehicles(engine::Behaviour& runner) {
  auto& car = *Spawn("Police Car", {0.0f, 0.5f, -30.0f}).Get<packages::CarController>();
  packages::CarSceneManager::Current().RegisterPlayerVehicle(&car);
  car.StartEngine();
  CameraOn<packages::CarCamera>().SetTarget(&car.GetSceneObject());

  auto& bike = *Spawn("Police Bike", {-30.0f, 0.5f, 0.0f}).Get<packages::BikeController>();
  runner.StartRoutine(bike.EnableBike(true));
  auto& bikeCamera = CameraOn<packages::BikeCamera>();
  bikeCamera.bikeBody = &bike.GetSceneObject();

  auto& helicopter = *Spawn("Police Helicopter", {30.0f, 0.5f, 0.0f}).Get<packages::HelicopterController>();
  helicopter.SetEnabled(true);
  CameraOn<packages::FollowCameraRig>().SetTarget(&helicopter.GetSceneObject());

  auto& tank = *Spawn("Tank", {0.0f, 0.5f, 30.0f}).Get<packages::TankController>();
  tank.StartEngine();
  auto& tankCamera = CameraOn<packages::TankCamera>();
  tankCamera.GetSceneObject().Add<packages::WallClipProtection>();
  tankCamera.SetTarget(&tank.GetSceneObject());
}

// Ten to a street: the first ten along a street of the city, the rest in rows south of it.
// Kinematic, they are parked as a level parks the vehicles nobody drives; otherwise they
// stand on their wheels.
void BuildParkedVehicles(int count, bool kinematic) {
  const char* kinds[] = {"Police Car", "Police Bike", "Tank", "Police Helicopter"};
  for (int i = 0; i < count; ++i) {
    const float row = static_cast<float>(i / 10);
    const float z = i < 10 ? -60.0f : -120.0f - 12.0f * row;
    SceneObject& vehicle = Spawn(kinds[i % 4], {-100.0f + 20.0f * static_cast<float>(i % 10), 0.5f, z});
    vehicle.Get<engine::PhysicsBody>()->kinematic = kinematic;
  }
}

// The frame with 1 to 1000 vehicles parked (each with its boarding trigger): once they
// have come to rest they should cost next to nothing.
void BM_GameSceneFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
  engine::World world;
  BuildCity();
  BuildOfficer();
  BuildDrivenVehicles(SceneObject::Create("Driver").Add<engine::Behaviour>());
  BuildParkedVehicles(static_cast<int>(state.range(0)), state.range(1) != 0);
  engine::Input::SetAxis("Vertical", 0.6f);
  engine::Input::SetAxis("Horizontal", 0.3f);
  for (int i = 0; i < 240; ++i) world.Step(kFrame);  // settled on their wheels, parked ones at rest
  for (auto _ : state) world.Step(kFrame);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_GameSceneFrame)->ArgNames({"parked", "kinematic"})->ArgsProduct({{1, 10, 100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// Time per vehicle of a physics step with N cars standing on their springs, engines running.
void BM_RaycastVehicleStep(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
  engine::World world;
  Box("Ground", {0.0f, -0.5f, 0.0f}, {2000.0f, 1.0f, 2000.0f});
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto& car = *Spawn("Police Car", {8.0f * static_cast<float>(i), 0.5f, 0.0f}).Get<packages::CarController>();
    car.StartEngine();
  }
  const float step = world.Time().physicsStepSeconds;
  for (int i = 0; i < 50; ++i) world.Step(step);
  for (auto _ : state) world.Step(step);
  state.counters["per_vehicle"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_RaycastVehicleStep)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
