// Loading and activating a 5,000-object scene file, and scenes of many root objects (the load
// must grow linearly with the number of roots).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/content/Content.h"
#include "platform/engine/objects/World.h"

namespace {

std::filesystem::path WriteScene(int objects) {
  // a city of blocks, each a root with a few children, like the game scenes
  engine::Json roots = engine::Json::array();
  int made = 0;
  for (int block = 0; made < objects; ++block) {
    engine::Json children = engine::Json::array();
    for (int i = 0; i < 9 && made + 1 + i < objects; ++i)
      children.push_back({{"name", "Part " + std::to_string(i)}, {"position", {i, 0, 0}}, {"tag", "Untagged"}});
    made += 1 + static_cast<int>(children.size());
    roots.push_back({{"name", "Block " + std::to_string(block)},
                     {"position", {block % 50 * 20, 0, block / 50 * 20}},
                     {"rotation", {0, block % 4 * 90, 0}},
                     {"children", children}});
  }
  const auto path = std::filesystem::temp_directory_path() / "citypatrol-bench-scene.json";
  std::ofstream(path) << engine::Json{{"objects", roots}}.dump();
  return path;
}

// Times loading the scene file into a fresh scene; the unloading between runs is not timed.
// With an expected count, a load that made fewer or more objects is an error.
void TimeLoads(benchmark::State& state, const std::filesystem::path& path, std::size_t expectedObjects = 0) {
  engine::World world;
  for (auto _ : state) {
    engine::ContentReport report;
    const engine::SceneId scene = world.CreateScene("Bench", -1);
    if (!engine::LoadSceneFile(path, scene, report)) state.SkipWithError("scene did not load");
    state.PauseTiming();
    if (expectedObjects != 0 && world.ObjectCount() != expectedObjects) state.SkipWithError("objects missing");
    world.UnloadScene(scene);
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}

void BM_LoadAndActivateScene(benchmark::State& state) {
  TimeLoads(state, WriteScene(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LoadAndActivateScene)->Arg(5000)->Unit(benchmark::kMillisecond);

std::filesystem::path WriteFlatScene(int roots) {
  engine::Json objects = engine::Json::array();
  for (int i = 0; i < roots; ++i) objects.push_back({{"name", "Root " + std::to_string(i)}});
  const auto path = std::filesystem::temp_directory_path() / "citypatrol-bench-flat-scene.json";
  std::ofstream(path) << engine::Json{{"objects", objects}}.dump();
  return path;
}

void BM_LoadManyRootObjects(benchmark::State& state) {
  TimeLoads(state, WriteFlatScene(static_cast<int>(state.range(0))), static_cast<std::size_t>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadManyRootObjects)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_UnloadManyRootObjects(benchmark::State& state) {
  const auto path = WriteFlatScene(static_cast<int>(state.range(0)));
  engine::World world;
  for (auto _ : state) {
    state.PauseTiming();
    engine::ContentReport report;
    const engine::SceneId scene = world.CreateScene("Bench", -1);
    if (!engine::LoadSceneFile(path, scene, report)) state.SkipWithError("scene did not load");
    state.ResumeTiming();
    world.UnloadScene(scene);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_UnloadManyRootObjects)->Arg(25000)->Arg(50000)->Arg(100000)->Arg(200000)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
