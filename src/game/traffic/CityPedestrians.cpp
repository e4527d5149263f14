/*
 * Keeps a crowd of walkers around the player and shows each as a scene object. people_ holds the
 * walkers and moves them, views_ holds the objects, and viewOf_ joins the two by the person's id.
 * On each physics step people far away are removed, new ones are added, the crowd moves, and only
 * then are the objects placed and the events traced. Without a street graph people_ stays empty
 * and the step does nothing.
 */
#include "game/traffic/CityPedestrians.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/traffic/TrafficSetting.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"
#include "platform/engine/view/MeshView.h"

namespace game {

namespace {

constexpr float kRadius = 120.0f;           // people live this close to the player
constexpr float kOutOfSight = 70.0f;        // and are brought in no nearer once the level runs
constexpr float kFirstFillNearest = 15.0f;  // nor nearer than this when it starts

const engine::Color kClothes[] = {{0.85f, 0.25f, 0.20f, 1}, {0.20f, 0.45f, 0.75f, 1}, {0.90f, 0.80f, 0.30f, 1},
                                  {0.30f, 0.60f, 0.35f, 1}, {0.55f, 0.35f, 0.60f, 1}, {0.92f, 0.90f, 0.86f, 1},
                                  {0.25f, 0.25f, 0.28f, 1}, {0.80f, 0.50f, 0.25f, 1}};

double Rounded(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

}  // namespace

void CityPedestrians::OnCreate() {
  Instance = this;
  if (const StreetGraph* graph = StreetGraph::OfTheCity()) people_.emplace(*graph);
  else engine::Log::Error("CityPedestrians on \"" + GetTransform().Path() + "\": no street graph, the sidewalks stay empty");
  // The multiplier and offset differ from those in CityTraffic, so the two do not normally draw
  // the same sequence from one game seed.
  random_.Seed(engine::Random::CurrentSeed() * 2246822519u + 13u);
}

void CityPedestrians::OnDestroy() {
  // Instance is cleared only if it still points here; a newer component that has taken it over
  // keeps it.
  if (Instance.Get() == this) Instance = nullptr;
}

int CityPedestrians::Wanted() const {
  switch (TrafficSetting::Current()) {
    case TrafficDensity::Off: return 0;
    case TrafficDensity::Light: return 70;
    case TrafficDensity::Busy: return 200;
  }
  return 0;
}

std::vector<RoadUser> CityPedestrians::OnTheRoad() const {
  std::vector<RoadUser> crossing;
  if (!people_) return crossing;
  for (const Pedestrian& person : people_->People()) {
    // A negative crossing marks an ordinary stretch of sidewalk. Someone still waiting to cross is
    // left out too, so he does not stop the cars.
    if (people_->WalkLinks()[static_cast<std::size_t>(person.link)].crossing < 0 || person.state == WalkerState::Waiting) continue;
    const CarPose pose = people_->PoseOf(person);
    crossing.push_back({pose.position, pose.heading * person.speed, 0.4f, false, false});
  }
  return crossing;
}

// Works from the farthest person inwards on a list of distances taken beforehand, so removing
// people does not disturb the loop.
void CityPedestrians::TakeAwayFarPeople(engine::Vec2 player) {
  std::vector<std::pair<float, int>> byDistance;
  for (const Pedestrian& person : people_->People())
    byDistance.emplace_back(glm::length(people_->PoseOf(person).position - player), person.id);
  std::sort(byDistance.begin(), byDistance.end(), std::greater<>());
  int surplus = static_cast<int>(byDistance.size()) - Wanted();
  for (const auto& [distance, id] : byDistance) {
    // Beyond 120 m a person always goes; between 70 and 120 m only while there are too many. When
    // the setting drops from 200 to 70 the surplus is 130, and those within 70 m stay until the
    // player has moved away from them.
    if (distance <= kRadius && !(surplus > 0 && distance > kOutOfSight)) continue;
    people_->Remove(id);
    --surplus;
    if (const auto view = viewOf_.find(id); view != viewOf_.end()) {
      PersonView& freed = views_[view->second];
      // The view is kept and marked free, not erased, since erasing it would shift the indexes
      // held in viewOf_.
      freed.person = 0;
      if (engine::SceneObject* object = freed.object.Get()) object->SetActive(false);
      viewOf_.erase(view);
    }
  }
}

void CityPedestrians::BringInPeople(engine::Vec2 player, bool anywhere) {
  const std::vector<WalkLink>& links = people_->WalkLinks();
  if (links.empty()) return;
  const float nearest = anywhere ? kFirstFillNearest : kOutOfSight;
  // The first fill may try 3000 random places in one step, later steps only 6. A rejected place
  // uses up an attempt, so the loop ends even when no place suits.
  for (int attempts = anywhere ? 3000 : 6; attempts > 0 && static_cast<int>(people_->People().size()) < Wanted(); --attempts) {
    const int link = random_.Range(0, static_cast<int>(links.size()));
    if (links[static_cast<std::size_t>(link)].crossing >= 0) continue;  // nobody appears in the road
    const float s = random_.Range(0.0f, links[static_cast<std::size_t>(link)].length);
    // The person is added before the distance is known because the position comes from his pose.
    // If he turns out too near or too far he is removed, and the same id serves the next attempt.
    if (!people_->Add(nextId_, link, s, random_)) continue;
    const float distance = glm::length(people_->PoseOf(*people_->Find(nextId_)).position - player);
    if (distance < nearest || distance > kRadius) {
      people_->Remove(nextId_);
      continue;
    }
    const auto free = std::find_if(views_.begin(), views_.end(), [](const PersonView& v) { return v.person == 0; });
    PersonView& view = free != views_.end() ? *free : views_.emplace_back();
    // True for a new view and also for a reused one whose object no longer exists.
    if (!view.object.Get()) {
      engine::SceneObject& object = engine::SceneObject::Create("Passer-by");
      object.SetTag(PersonTag);
      object.GetTransform().SetParent(&GetTransform(), false);
      object.Add<engine::MeshView>().mesh = "passer-by";
      view.object = &object;
    }
    view.person = nextId_;
    // An index is stored, not a pointer, because views_ may move its elements when it grows.
    viewOf_[nextId_] = static_cast<std::size_t>(&view - views_.data());
    engine::SceneObject& object = *view.object.Get();
    object.Get<engine::MeshView>()->color = kClothes[people_->Find(nextId_)->colour];
    object.SetActive(true);
    ++nextId_;
  }
}

void CityPedestrians::PlaceViews() {
  for (const Pedestrian& person : people_->People()) {
    const auto view = viewOf_.find(person.id);
    engine::SceneObject* object = view != viewOf_.end() ? views_[view->second].object.Get() : nullptr;
    if (!object) continue;
    const CarPose pose = people_->PoseOf(person);
    const engine::Vec3 heading(pose.heading.x, 0.0f, pose.heading.y);
    engine::Quat rotation = engine::LookRotation(heading);
    engine::Vec3 position(pose.position.x, 0.0f, pose.position.y);
    if (person.state == WalkerState::Fallen) {
      // flat on the ground, head the way he was going
      rotation = rotation * engine::FromEuler({90.0f, 0.0f, 0.0f});
      // Raised a little, since the lying figure would otherwise have its axis at ground level.
      position.y = 0.15f;
    }
    object->GetTransform().SetPose(position, rotation);
    auto* mesh = object->Get<engine::MeshView>();
    // A stride of -1 stands for anyone not walking, whether waiting or fallen.
    mesh->stride = person.state == WalkerState::Walking ? person.stride : -1.0f;
  }
}

void CityPedestrians::Report(const std::vector<TrafficEvent>& events) const {
  for (const TrafficEvent& event : events) {
    // The person may no longer be found; the event is then still traced, at position 0, 0.
    const Pedestrian* person = people_->Find(event.car);
    const engine::Vec2 at = person ? people_->PoseOf(*person).position : engine::Vec2(0.0f);
    engine::Trace::Emit("passer-by", {{"what", event.kind}, {"person", event.car}, {"x", Rounded(at.x)}, {"z", Rounded(at.y)}});
  }
}

void CityPedestrians::OnPhysicsStep() {
  if (!people_) return;
  const float seconds = engine::Time::FrameSeconds();
  const std::vector<RoadUser> users = player_.Look(seconds);
  const engine::Vec2 player = player_.LastSeen();
  TakeAwayFarPeople(player);
  BringInPeople(player, !filled_);
  // While the setting is Off this stays false, so the first step after it is turned on still gets
  // the large fill, which may place people as near as 15 m.
  filled_ = filled_ || Wanted() > 0;
  std::vector<TrafficEvent> events;
  people_->Step(seconds, engine::Time::SinceStart(), users, random_, events);
  PlaceViews();
  Report(events);
}

void CityPedestrians::Describe(engine::TypeBuilder<CityPedestrians>&) {}
ENGINE_REGISTER_COMPONENT(CityPedestrians)

}  // namespace game
