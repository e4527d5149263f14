// The places the levels of every game scene send the player to stand clear of the city's
// buildings: a quest target, checkpoint or blocker point inside a block, or a ring under a
// rooftop, leaves its level unfinishable. The city is generated around these places, so a
// place moved without generating the city again shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/content/Content.h"

namespace missionstest {
namespace {

struct Building {
  float x0, x1, z0, z1, top;
};

struct Place {
  std::string name;
  float x, y, z;
};

engine::Json Read(const std::string& folder, const std::string& name) {
  engine::ContentReport report;
  engine::Json document;
  const std::filesystem::path file = std::filesystem::path(CITYPATROL_CONTENT_DIR) / folder / (name + ".json");
  EXPECT_TRUE(engine::ReadJsonFile(file, document, report)) << file;
  return document;
}

float Component(const engine::Json& values, int axis, float otherwise) {
  return values.is_array() && values.size() == 3 ? values[axis].get<float>() : otherwise;
}

std::vector<Building> CityBuildings() {
  std::vector<Building> buildings;
  const engine::Json city = Read("templates", "City");
  for (const engine::Json& part : city["children"]) {
    if (part.value("name", "") != "Blocks") continue;
    for (const engine::Json& block : part["children"])
      for (const engine::Json& object : block.value("children", engine::Json::array())) {
        const engine::Json position = object.value("position", engine::Json());
        const engine::Json scale = object.value("scale", engine::Json());
        for (const engine::Json& component : object.value("components", engine::Json::array())) {
          if (component.value("type", "") != "BoxCollider") continue;
          const engine::Json size = component["size"];
          const float halfX = Component(size, 0, 0) * Component(scale, 0, 1) / 2;
          const float halfZ = Component(size, 2, 0) * Component(scale, 2, 1) / 2;
          const float top = (Component(component.value("center", engine::Json()), 1, 0) + Component(size, 1, 0) / 2) *
                            Component(scale, 1, 1);
          const float x = Component(position, 0, 0);
          const float z = Component(position, 2, 0);
          buildings.push_back({x - halfX, x + halfX, z - halfZ, z + halfZ, Component(position, 1, 0) + top});
        }
      }
  }
  return buildings;
}

// Every copy of a template under `object` (targets, rings, blocker points), where it stands.
void CollectPlaces(const engine::Json& object, const std::string& path, float x, float y, float z,
                   std::vector<Place>& places) {
  for (const engine::Json& child : object.value("children", engine::Json::array())) {
    const engine::Json position = child.value("position", engine::Json());
    const float cx = x + Component(position, 0, 0);
    const float cy = y + Component(position, 1, 0);
    const float cz = z + Component(position, 2, 0);
    const std::string name = path + "/" + child.value("name", "");
    if (child.contains("template")) places.push_back({name, cx, cy, cz});
    CollectPlaces(child, name, cx, cy, cz, places);
  }
}

// The levels of a game scene; a level that copies a level template holds the template's places.
std::vector<Place> LevelPlaces(const std::string& scene) {
  std::vector<Place> places;
  const engine::Json document = Read("scenes", scene);
  for (const engine::Json& root : document["objects"]) {
    if (root.value("name", "") != "Levels") continue;
    for (const engine::Json& level : root["children"]) {
      const std::string name = scene + "/" + level.value("name", "");
      if (level.contains("template")) CollectPlaces(Read("templates", level["template"]), name, 0, 0, 0, places);
      CollectPlaces(level, name, 0, 0, 0, places);
    }
  }
  return places;
}

float Gap(const Building& building, float x, float z) {
  return std::hypot(std::max({building.x0 - x, 0.0f, x - building.x1}), std::max({building.z0 - z, 0.0f, z - building.z1}));
}

TEST(LevelPlacesTest, EveryLevelsPlacesStandClearOfTheCitysBuildings) {
  const std::vector<Building> buildings = CityBuildings();
  ASSERT_GT(buildings.size(), 50u);
  for (const char* scene : {"Gameplay1", "Gameplay11", "Gameplay12"}) {
    const std::vector<Place> places = LevelPlaces(scene);
    EXPECT_GT(places.size(), 20u) << scene;
    for (const Place& place : places)
      for (const Building& building : buildings) {
        const float gap = Gap(building, place.x, place.z);
        if (place.y < 5.0f) {
          // a trigger reaches about 3 m out; the car turns and parks there
          EXPECT_GT(gap, 4.0f) << place.name << " next to a building";
        } else if (gap < 6.0f) {
          EXPECT_LT(building.top, place.y - 4.0f) << place.name << " under a rooftop";
        }
      }
  }
}

}  // namespace
}  // namespace missionstest
