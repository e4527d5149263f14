/*
 * Draws the street map by filling a UiMap's picture. OnCreate builds the map object once, hidden,
 * and copies the streets into it; OnAfterFrame then refreshes the centre, heading, traffic dots
 * and goal from the officer, CityTraffic and GoalFinder, each of which may be absent. World x and
 * z become the map's two coordinates.
 */
#include "game/traffic/CityMap.h"

#include "game/missions/GoalFinder.h"
#include "game/player/Driver.h"
#include "game/traffic/CityTraffic.h"
#include "game/traffic/StreetGraph.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiMap.h"
#include "platform/engine/ui/UiRect.h"

namespace game {

namespace {
// on the right, below the pause, exit and reset buttons and above the pedals: the left has
// the rewarded vehicles' buttons on foot and the steering below, the top middle the countdown
constexpr engine::Vec2 kPlace{-14.0f, -334.0f};
constexpr float kSize = 190.0f;
}  // namespace

void CityMap::OnCreate() {
  engine::SceneObject& object = engine::SceneObject::Create("City Map");
  auto& rect = object.Add<engine::UiRect>();
  // Anchors and pivot share one corner, so kPlace is the distance from that corner to the map's
  // own.
  rect.anchorMin = rect.anchorMax = rect.pivot = {1.0f, 1.0f};
  rect.offset = kPlace;
  rect.size = {kSize, kSize};
  auto& map = object.Add<engine::UiMap>();
  // Without a graph the map is still made, with no streets. Each lane is drawn as one line from
  // its first point to its last.
  if (const StreetGraph* graph = StreetGraph::OfTheCity())
    for (const StreetLane& lane : graph->lanes) map.picture.streets.emplace_back(lane.path.Points().front(), lane.path.Points().back());
  mapObject_ = &object;
  map_ = &map;
  object.SetActive(false);
}

void CityMap::OnAfterFrame() {
  engine::SceneObject* object = mapObject_.Get();
  engine::UiMap* map = map_.Get();
  if (!object || !map) return;
  const Driver* officer = Driver::Instance.Get();
  // A time scale of zero counts as paused and hides the map.
  const bool shown = officer && engine::Time::TimeScale() > 0.0f;
  if (object->IsActiveSelf() != shown) object->SetActive(shown);
  if (!shown) return;
  engine::MapPicture& picture = map->picture;
  const engine::Vec3 at = officer->GetTransform().GetPosition();
  const engine::Vec3 forward = officer->GetTransform().Forward();
  picture.centre = {at.x, at.z};
  // Looking straight up or down leaves no direction on the ground, so the last heading is kept.
  if (forward.x != 0.0f || forward.z != 0.0f) picture.heading = {forward.x, forward.z};
  // Cleared first so that no old dots remain when there is no traffic.
  picture.dots.clear();
  if (const CityTraffic* traffic = CityTraffic::Instance.Get()) picture.dots = traffic->CarPositions();
  const GoalFinder* goals = GoalFinder::Instance.Get();
  const engine::SceneObject* goal = goals && goals->IsRunning() ? goals->GoalObject() : nullptr;
  picture.hasGoal = goal != nullptr;
  if (goal) picture.goal = {goal->GetTransform().GetPosition().x, goal->GetTransform().GetPosition().z};
}

void CityMap::Describe(engine::TypeBuilder<CityMap>&) {}
ENGINE_REGISTER_COMPONENT(CityMap)

}  // namespace game
