// One frame's dispatch of 10,000 behaviours with an empty update, and the cost of 10,000
// inactive ones.
#include <benchmark/benchmark.h>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"

namespace {

// Builds a world of objects that each carry one do-nothing behaviour, then times whole World::Step
// calls, so the result is the engine's own per-frame overhead.
class EmptyUpdate : public engine::Behaviour {
 public:
  void Update() override { benchmark::ClobberMemory(); }
};

void BuildObjects(int count, bool active) {
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& object = engine::SceneObject::Create("Object");
    object.Add<EmptyUpdate>();
    if (!active) object.SetActive(false);
  }
}

void BM_ActiveBehaviourFrame(benchmark::State& state) {
  engine::World world;
  BuildObjects(static_cast<int>(state.range(0)), true);
  world.Step(1.0 / 60);  // Start runs once
  // 1000 s equals 60,000 frames of 1/60 s, which keeps physics steps out of nearly all timed
  // frames.
  world.Time().physicsStepSeconds = 1000.0f;  // update dispatch only
  for (auto _ : state) world.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActiveBehaviourFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InactiveBehaviourFrame(benchmark::State& state) {
  engine::World world;
  BuildObjects(static_cast<int>(state.range(0)), false);
  world.Time().physicsStepSeconds = 1000.0f;
  for (auto _ : state) world.Step(1.0 / 60);
}
// The run with 0 objects measures the bare frame; subtract it from the 10,000 run to get what the
// inactive behaviours add.
BENCHMARK(BM_InactiveBehaviourFrame)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
