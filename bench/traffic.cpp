// The living city's cost: a frame of the shared city with its traffic and passers-by at each
// density (busy: 100 cars and 200 people round the player), physics included; the difference
// to the frame without them, divided by the agents, is the cost of one.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "game/traffic/CityPedestrians.h"
#include "game/traffic/CityTraffic.h"
#include "game/traffic/TrafficSetting.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_CityFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
  const auto density = static_cast<game::TrafficDensity>(state.range(0));
  game::TrafficSetting::SetForRun(density);
  engine::World world;
  if (!engine::CreateFromTemplate(engine::TemplateRef{"City"}, engine::Vec3(0.0f), engine::IdentityRotation()))
    std::abort();  // the benchmark is meaningless without the city
  for (int i = 0; i < 300; ++i) world.Step(kFrame);  // filled, moving, the signals cycling
  for (auto _ : state) world.Step(kFrame);
  const game::CityTraffic* traffic = game::CityTraffic::Instance.Get();
  const game::CityPedestrians* people = game::CityPedestrians::Instance.Get();
  state.counters["cars"] = traffic && traffic->Cars() ? static_cast<double>(traffic->Cars()->Cars().size()) : 0.0;
  state.counters["people"] = people && people->People() ? static_cast<double>(people->People()->People().size()) : 0.0;
  state.SetLabel(game::TrafficSetting::NameOf(density));
  game::TrafficSetting::SetForRun(std::nullopt);
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_CityFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
