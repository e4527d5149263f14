// The vehicle templates of content/templates, built with the package parts only (the game's
// own components on them are not part of this program) and driven.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "VehicleFixture.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Json.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/packages/car/CarSceneManager.h"
#include "platform/packages/input/OnScreenInput.h"

namespace vehicletest {
namespace {

void DropUnknownComponents(engine::Json& object) {
  if (auto components = object.find("components"); components != object.end()) {
    engine::Json known = engine::Json::array();
    for (const engine::Json& component : *components)
      if (engine::TypeRegistry::Get().Find(component.value("type", std::string()))) known.push_back(component);
    *components = std::move(known);
  }
  if (auto children = object.find("children"); children != object.end()) {
    // copies of other templates inside a vehicle are the game's pieces (the guide arrow)
    engine::Json own = engine::Json::array();
    for (engine::Json& child : *children)
      if (!child.contains("template")) own.push_back(std::move(child));
    *children = std::move(own);
    for (engine::Json& child : *children) DropUnknownComponents(child);
  }
}

class TemplateTest : public VehicleTest {
 protected:
  SceneObject& Build(const std::string& name) {
    engine::ContentReport report;
    engine::Json document;
    EXPECT_TRUE(engine::ReadJsonFile(engine::ContentDirectory() / "templates" / (name + ".json"), document, report));
    DropUnknownComponents(document);
    const auto roots = engine::BuildStaged(document, name, true, report);
    for (const auto& problem : report.Problems()) ADD_FAILURE() << problem.pointer << ": " << problem.reason;
    if (roots.size() != 1) throw std::runtime_error("template " + name + " did not build");
    SceneObject& root = *roots.front();
    root.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    world.Adopt(root, world.ActiveScene());
    Seconds(1.0);
    return root;
  }
};

TEST_F(TemplateTest, EveryVehicleTemplateDrives) {
  struct Case {
    const char* name;
    const char* tag;  // on the object its tagged collider is on
    std::function<void(SceneObject&)> start;
    std::function<bool(SceneObject&)> driven;
  } cases[] = {
      {"Police Car", "PoliceCar",
       [this](SceneObject& car) {
         auto* controller = car.Get<packages::CarController>();
         packages::CarSceneManager::Current().RegisterPlayerVehicle(controller);
         controller->StartEngine();
         Input().SetAxis("Vertical", 1.0f);
       },
       [](SceneObject& car) { return car.Get<packages::CarController>()->GetSpeed() > 20.0f; }},
      {"Police Bike", "PoliceBike",
       [this](SceneObject& bike) {
         bike.Get<packages::BikeController>()->StartRoutine(
             bike.Get<packages::BikeController>()->EnableBike(true));
         Input().SetAxis("Vertical", 1.0f);
       },
       [](SceneObject& bike) {
         return bike.Get<packages::BikeController>()->GetSpeed() > 20.0f && bike.GetTransform().Up().y > 0.9f;
       }},
      {"Police Helicopter", "PoliceHelicopter",
       [this](SceneObject& helicopter) {
         helicopter.Get<packages::HelicopterController>()->SetEnabled(true);
         Input().PressKey("Space");
       },
       [](SceneObject& helicopter) { return helicopter.GetTransform().GetPosition().y > 10.0f; }},
      {"Tank", "Tank",
       [this](SceneObject& tank) {
         tank.Get<packages::TankController>()->StartEngine();
         Input().SetAxis("Horizontal", 1.0f);
       },
       [](SceneObject& tank) { return tank.GetTransform().Forward().x > 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& vehicle = Build(c.name);
    auto* wheels = vehicle.Get<engine::WheelVehicle>();
    for (int i = 0; wheels && i < wheels->WheelCount(); ++i) EXPECT_TRUE(wheels->IsWheelGrounded(i)) << "wheel " << i;
    const auto tagged = SceneObject::ObjectsTagged(c.tag);
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_TRUE(tagged.front()->Get<engine::Collider>());
    EXPECT_TRUE(vehicle.GetTransform().Find("Handle Trigger")->GetSceneObject().HasTag("HandleTrigger"));
    c.start(vehicle);
    Seconds(3.0);
    EXPECT_TRUE(c.driven(vehicle));
    ClearRoad(vehicle);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A touch player has only the arrows: a tap on one must turn the bike gently, and one held
// down must turn it into a side street as the key does (held at six tenths of the key's lock,
// the bike took a 90-degree junction wider than the street).
TEST_F(TemplateTest, TheBikesArrowsTurnGentlyOnATapAndLikeTheKeyWhenHeld) {
  // the arrow as the on-screen controls have it, on an object of its own (the rest of them
  // are bound to the game's parts)
  engine::ContentReport report;
  engine::Json controls;
  ASSERT_TRUE(engine::ReadJsonFile(engine::ContentDirectory() / "templates" / "Vehicle UI.json", controls, report));
  const auto child = [](const engine::Json& object, const std::string& name) {
    for (const engine::Json& c : object.at("children"))
      if (c.value("name", std::string()) == name) return c;
    throw std::runtime_error("no " + name + " in the on-screen controls");
  };
  engine::Json right = child(child(controls, "Bike Controls"), "Right");
  right.erase("children");
  DropUnknownComponents(right);
  const auto roots = engine::BuildStaged(right, "Vehicle UI", true, report);
  ASSERT_EQ(roots.size(), 1u);
  world.Adopt(*roots.front(), world.ActiveScene());
  auto* arrow = roots.front()->Get<packages::OnScreenAxis>();
  ASSERT_TRUE(arrow);
  // heading change coasting from 40 km/h, `held` seconds of steering then the rest of 1.5 s straight
  const auto turn = [&](bool onScreen, double held) {
    SceneObject& bike = Build("Police Bike");
    auto* controller = bike.Get<packages::BikeController>();
    controller->StartRoutine(controller->EnableBike(true));
    Input().SetAxis("Vertical", 1.0f);
    for (int frame = 0; frame < 600 && controller->GetSpeed() < 40.0f; ++frame) Frames(1);
    Input().SetAxis("Vertical", 0.0f);
    const Vec3 start = bike.GetTransform().Forward();
    onScreen ? arrow->Press() : Input().SetAxis("Horizontal", 1.0f);
    Seconds(held);
    onScreen ? arrow->Release() : Input().ClearAxis("Horizontal");
    Seconds(1.5 - held);
    const float turned = std::abs(Turned(start, bike.GetTransform().Forward()));
    ClearRoad(bike);
    return turned;
  };
  struct Case {
    const char* name;
    double held;
    float least, most;  // the arrow's turn as a share of the key's
  } cases[] = {
      {"a tap", 0.15, 0.3f, 0.9f},
      {"held through the junction", 1.5, 0.85f, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float key = turn(false, c.held);
    const float touch = turn(true, c.held);
    ASSERT_GT(key, 1.0f);
    EXPECT_GE(touch / key, c.least) << touch << " against the key's " << key << " degrees";
    EXPECT_LE(touch / key, c.most) << touch << " against the key's " << key << " degrees";
  }
}

// Parked, a vehicle's body sleeps and its controller waits; a driver or a shove wakes both.
TEST_F(TemplateTest, AParkedVehicleSleepsUntilItsDriverOrAShoveWakesIt) {
  struct Case {
    const char* name;
    bool shove;  // else its driver starts it and drives off
  } cases[] = {{"Police Car", false}, {"Police Car", true}, {"Tank", false}, {"Tank", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.shove ? ", shoved" : ", driven"));
    SceneObject& vehicle = Build(c.name);
    const auto* body = vehicle.Get<engine::PhysicsBody>();
    Seconds(4.0);
    ASSERT_TRUE(body->IsSleeping());
    const Vec3 parked = vehicle.GetTransform().GetPosition();
    SceneObject* ram = nullptr;
    if (c.shove) {
      ram = &AddBox(Place("Ram", parked + Vec3(-8.0f, 1.2f, 0.0f)), Vec3(2.0f));
      auto& ramBody = ram->Add<engine::PhysicsBody>();
      ramBody.mass = 40000.0f;
      ramBody.SetVelocity({12.0f, 0.0f, 0.0f});
    } else if (auto* car = vehicle.Get<packages::CarController>()) {
      packages::CarSceneManager::Current().RegisterPlayerVehicle(car);
      car->StartEngine();
    } else {
      vehicle.Get<packages::TankController>()->StartEngine();
    }
    Input().SetAxis("Vertical", 1.0f);
    Seconds(2.0);
    EXPECT_GT(glm::length(vehicle.GetTransform().GetPosition() - parked), 1.0f);
    if (ram) {
      // its brakes hold it where the shove left it, and it sleeps again
      engine::Destroy(ram);
      Seconds(6.0);
      EXPECT_TRUE(body->IsSleeping());
    }
    ClearRoad(vehicle);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace vehicletest
