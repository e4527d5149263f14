// Script commands of the city's traffic: its density for the run, a car sent through a place.
// What the traffic did is read from the trace: expect-trace traffic what=yielded.
#include "app/ScriptRunner.h"
#include "game/traffic/CityTraffic.h"
#include "game/traffic/TrafficSetting.h"

namespace app {

namespace {

bool Traffic(const ScriptLine& line, ScriptContext&) {
  game::TrafficSetting::SetForRun(game::TrafficSetting::Parse(line.args[0]));
  return true;
}

bool TrafficCar(const ScriptLine& line, ScriptContext& context) {
  game::CityTraffic* traffic = game::CityTraffic::Instance.Get();
  if (!traffic) return context.Fail(line, "a scene with the city's traffic", "none");
  constexpr float kRunUp = 15.0f;  // metres short of the point, so that it drives through it
  return traffic->PlaceCarBefore({line.Number(0), line.Number(1)}, kRunUp) ||
         context.Fail(line, "a free place on the lane nearest (" + line.args[0] + ", " + line.args[1] + ")", "none there");
}

}  // namespace

void AddTrafficCommands();
static const CommandRegistrar registrar{AddTrafficCommands};

void AddTrafficCommands() {
  CommandTable& table = CommandTable::Get();
  table.Add("traffic", {.required = {ArgKind::Text}, .usage = "off|light|busy", .run = Traffic,
                        .check = [](const ScriptLine& line) {
                          return game::TrafficSetting::Parse(line.args[0]) ? std::string()
                                                                             : "expected off, light or busy, not \"" + line.args[0] + "\"";
                        }});
  table.Add("traffic-car", {.required = {ArgKind::Number, ArgKind::Number}, .usage = "X Z", .run = TrafficCar});
}

}  // namespace app
