// Durable analytics event writes on a real file, as the main thread pays for them: each
// event is committed before Append returns, so that the trace's receipt never runs ahead
// of the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/objects/World.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/EventStore.h"

namespace {

namespace fs = std::filesystem;

// A world whose data directory is a fresh folder under $TMPDIR (or /tmp).
class BenchWorld {
 public:
  BenchWorld() {
    std::string pattern = (fs::temp_directory_path() / "events-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    engine::SetDataDirectory(path_);
    world_ = std::make_unique<engine::World>();
  }
  ~BenchWorld() {
    world_.reset();
    engine::SetDataDirectory({});
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  engine::EventStore& Store() { return world_->Service<engine::EventStore>(); }

 private:
  fs::path path_;
  std::unique_ptr<engine::World> world_;
};

// The revenue report of one ad, the largest event the game sends.
const engine::Json kParams = engine::Json::parse(R"([["ad_platform", "Mediation"], ["ad_source", "Test Network"],
    ["ad_unit_name", "cp-inter-3f9a21"], ["ad_format", "INTER"], ["value", 0.0125], ["currency", "USD"]])");

// state.range(0) events in a frame, each committed as it comes; time per event.
void BM_EventFrame(benchmark::State& state) {
  BenchWorld world;
  engine::EventStore& store = world.Store();
  if (!store.IsPersistent()) state.SkipWithError("no file store");
  const auto perFrame = state.range(0);
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) store.Append("event-analytics", "ad_impression", kParams);
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
  state.counters["us_per_event"] =
      benchmark::Counter(static_cast<double>(state.iterations() * perFrame), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventFrame)->Arg(1)->Arg(4)->Arg(16)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
