// Loading and activating a 5,000-object scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Content.h"
#include "platform/engine/World.h"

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

void BM_LoadAndActivateScene(benchmark::State& state) {
  const auto path = WriteScene(static_cast<int>(state.range(0)));
  engine::World world;
  for (auto _ : state) {
    engine::ContentReport report;
    const engine::SceneId scene = world.CreateScene("Bench", -1);
    if (!engine::LoadSceneFile(path, scene, report)) state.SkipWithError("scene did not load");
    state.PauseTiming();
    world.UnloadScene(scene);
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadAndActivateScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
