// Script commands that read the officer and the vehicles: how fast a vehicle goes, and
// whether the officer is on foot with his own body again.
#include <cstdio>
#include <string>

#include "app/ScriptRunner.h"
#include "game/player/Driver.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/car/CarController.h"
#include "platform/packages/tank/TankController.h"

namespace app {

namespace {

/// The speed reading of the vehicle's controller, or its body's speed (the helicopter), in km/h;
/// false when the object has neither.
bool SpeedOf(const engine::SceneObject& vehicle, float& kmh) {
  if (const auto* car = vehicle.Get<packages::CarController>()) kmh = car->GetSpeed();
  else if (const auto* bike = vehicle.Get<packages::BikeController>()) kmh = bike->GetSpeed();
  else if (const auto* tank = vehicle.Get<packages::TankController>()) kmh = tank->GetSpeed();
  else if (const auto* body = vehicle.Get<engine::PhysicsBody>()) kmh = glm::length(body->GetVelocity()) * 3.6f;
  else return false;
  return true;
}

bool ExpectSpeed(const ScriptLine& line, ScriptContext& context) {
  engine::SceneObject* vehicle = context.World().FindByPath(line.args[0]);
  if (!vehicle) return context.Fail(line, "an object at " + Quote(line.args[0]), "none");
  float kmh = 0.0f;
  if (!SpeedOf(*vehicle, kmh)) return context.Fail(line, "a vehicle at " + Quote(line.args[0]), "no controller or body");
  char found[32];
  std::snprintf(found, sizeof found, "%.2f km/h", kmh);
  // one bound: faster than MIN (a car that moves); two: a speed inside [MIN, MAX]
  if (line.args.size() == 2) return kmh > line.Number(1) || context.Fail(line, "more than " + line.args[1] + " km/h", found);
  return (kmh >= line.Number(1) && kmh <= line.Number(2)) ||
         context.Fail(line, "between " + line.args[1] + " and " + line.args[2] + " km/h", found);
}

bool ExpectOnFoot(const ScriptLine& line, ScriptContext& context) {
  game::Driver* driver = game::Driver::Instance.Get();
  if (!driver) return context.Fail(line, "the officer's Driver", "none");
  const engine::PhysicsBody* body = driver->ThirdPersonComponents.m_Rigidbody.Get();
  const bool onFoot = driver->IsOnFoot() && body && !body->kinematic;
  return onFoot == line.Bool(0) || context.Fail(line, line.args[0], onFoot ? "true" : "false");
}

void AddPlayerCommands() {
  CommandTable& table = CommandTable::Get();
  using K = ArgKind;
  table.Add("expect-speed", {{K::Text, K::Number}, {K::Number}, "PATH MIN [MAX]", ExpectSpeed,
                             [](const ScriptLine& line) {
                               return line.args.size() < 3 || line.Number(1) <= line.Number(2) ? ""
                                                                                                : std::string("MIN is above MAX");
                             }});
  table.Add("expect-on-foot", {{K::Bool}, {}, "true|false", ExpectOnFoot, {}});
}

const CommandRegistrar registrar{AddPlayerCommands};

}  // namespace

}  // namespace app
