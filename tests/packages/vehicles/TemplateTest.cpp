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

}  // namespace
}  // namespace vehicletest
