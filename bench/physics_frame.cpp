// One frame of a city block scene: 5,000 objects, of which about half are static box
// colliders (the buildings and the ground), 100 trigger volumes along the streets and
// 50 bodies driving up and down those streets through them; the rest are plain objects.
// Target: at most 1 ms of CPU per frame, physics included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace {

constexpr int kRows = 50;      // one street per row, each with one driving body
constexpr int kColumns = 50;   // buildings per row
constexpr float kCell = 10.0f;  // building 6 m wide, street 4 m
constexpr int kTotalObjects = 5000;

long g_triggerCalls = 0;

class Counter : public engine::Behaviour {
 public:
  void OnEnterTrigger(engine::Collider&) override { ++g_triggerCalls; }
  void OnStayInTrigger(engine::Collider&) override { ++g_triggerCalls; }
  void OnLeaveTrigger(engine::Collider&) override { ++g_triggerCalls; }
};

// Drives along its street and turns back at the ends.
class Driver : public engine::Behaviour {
 public:
  void OnPhysicsStep() override {
    engine::PhysicsBody& body = *Get<engine::PhysicsBody>();
    const float x = GetTransform().GetPosition().x;
    if (x > kColumns * kCell - kCell) direction = -1.0f;
    if (x < kCell) direction = 1.0f;
    const engine::Vec3 velocity = body.GetVelocity();
    body.SetVelocity({12.0f * direction, velocity.y, 0.0f});
  }
  float direction = 1.0f;
};

void BuildCity(engine::World& world) {
  using engine::SceneObject;
  using engine::Vec3;
  SceneObject& ground = SceneObject::Create("Ground");
  ground.GetTransform().SetPosition({kColumns * kCell / 2, -0.5f, kRows * kCell / 2});
  ground.Add<engine::BoxCollider>().SetSize({kColumns * kCell + 20, 1.0f, kRows * kCell + 20});
  std::vector<engine::Transform*> blocks;
  const auto add = [](const std::string& name, engine::Transform& parent, const Vec3& local) -> SceneObject& {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    object.GetTransform().SetLocalPosition(local);
    return object;
  };
  for (int row = 0; row < kRows; ++row) {
    SceneObject& block = SceneObject::Create("Block " + std::to_string(row));
    block.GetTransform().SetPosition({0.0f, 0.0f, row * kCell});
    blocks.push_back(&block.GetTransform());
    for (int column = 0; column < kColumns; ++column) {
      const float height = 4.0f + static_cast<float>((row * 7 + column * 13) % 17);
      SceneObject& building = add("Building", block.GetTransform(), {column * kCell + kCell / 2, height / 2, kCell / 2});
      building.Add<engine::BoxCollider>().SetSize({6.0f, height, 6.0f});
    }
    // this row's street runs along the block's own z, in front of its buildings
    for (const float x : {kColumns * kCell * 0.3f, kColumns * kCell * 0.7f}) {
      SceneObject& zone = add("Zone", block.GetTransform(), {x, 1.5f, 0.0f});
      auto& box = zone.Add<engine::BoxCollider>();
      box.SetSize({3.0f, 3.0f, 3.0f});
      box.SetIsTrigger(true);
      zone.Add<Counter>();
    }
    SceneObject& car = SceneObject::Create("Car " + std::to_string(row));
    car.GetTransform().SetPosition({kCell + row * 9.0f, 1.0f, row * kCell});
    car.Add<engine::BoxCollider>().SetSize({2.0f, 1.5f, 3.0f});
    auto& body = car.Add<engine::PhysicsBody>();
    body.mass = 1000.0f;
    body.locked = engine::Locked::Rotation;
    car.Add<Driver>();
    car.Add<Counter>();
  }
  // plain objects (lamps, props) fill the blocks up to the total
  for (std::size_t i = 0; world.ObjectCount() < kTotalObjects; ++i)
    add("Prop", *blocks[i % blocks.size()], {static_cast<float>(i % kColumns) * kCell, 0.0f, 1.0f});
}

void BM_PhysicsFrame(benchmark::State& state) {
  engine::World world;
  BuildCity(world);
  // settle: bodies on the ground, moving, triggers in use
  for (int i = 0; i < 120; ++i) world.Step(1.0 / 60.0);
  g_triggerCalls = 0;
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
  state.counters["triggerCallsPerFrame"] =
      benchmark::Counter(static_cast<double>(g_triggerCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond);

// A frame with N static box colliders that never move (a hundred to a parent, as a city's
// blocks hold their buildings) and one body driving over the ground: the idle ones should
// cost next to nothing.
void BM_StaticColliders(benchmark::State& state) {
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  engine::SceneObject& ground = engine::SceneObject::Create("Ground");
  ground.GetTransform().SetPosition({side * kCell / 2, -0.5f, side * kCell / 2});
  ground.Add<engine::BoxCollider>().SetSize({side * kCell + 20, 1.0f, side * kCell + 20});
  engine::Transform* block = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 100 == 0) {
      block = &engine::SceneObject::Create("Block").GetTransform();
      block->SetPosition({0.0f, 0.0f, 0.0f});
    }
    engine::SceneObject& building = engine::SceneObject::Create("Building");
    building.GetTransform().SetParent(block, false);
    building.GetTransform().SetLocalPosition({(i % side) * kCell + kCell / 2, 5.0f, (i / side) * kCell + kCell / 2});
    building.Add<engine::BoxCollider>().SetSize({6.0f, 10.0f, 6.0f});
  }
  engine::SceneObject& car = engine::SceneObject::Create("Car");
  car.GetTransform().SetPosition({kCell, 1.0f, 0.0f});
  car.Add<engine::BoxCollider>().SetSize({2.0f, 1.5f, 3.0f});
  auto& body = car.Add<engine::PhysicsBody>();
  body.mass = 1000.0f;
  body.locked = engine::Locked::Rotation;
  car.Add<Driver>();
  for (int i = 0; i < 60; ++i) world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
  state.counters["colliders"] = count;
}
BENCHMARK(BM_StaticColliders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
