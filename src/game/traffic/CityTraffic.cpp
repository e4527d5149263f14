/*
 * Keeps cars driving on the streets around the player and shows each as a scene object with a
 * collider. cars_ decides where each car belongs, views_ holds the objects, and the two are joined
 * by the car's id, with 0 marking a free view. In each physics step the population is adjusted,
 * the cars move, and a car about to be hit is handed to the physics. While it is shoved its object
 * moves freely; afterwards PlaceViews glides it back to its lane. Without a street graph there are
 * no cars and the step does nothing.
 */
#include "game/traffic/CityTraffic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "game/traffic/CityPedestrians.h"
#include "game/traffic/TrafficHit.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"
#include "platform/engine/view/MeshView.h"

namespace game {

namespace {

constexpr float kRadius = 170.0f;          // traffic lives this close to the player
constexpr float kOutOfSight = 90.0f;       // and is brought in no nearer once the level runs
constexpr float kFirstFillNearest = 30.0f;  // nor nearer than this when the level starts
constexpr float kShovedSeconds = 4.0f;
constexpr float kHeldSeconds = 0.5f;  // a hit car waits this long after the player is out of its way
// How long a car takes to glide back to its lane once its shove is over.
constexpr float kSettleSeconds = 1.0f;
constexpr float kVehicleRadius = 2.4f;  // the player's vehicle, as PlayerOnTheRoad gives it

const char* const kShapes[] = {"sedan", "van", "hatchback"};
const engine::Color kColours[] = {{0.80f, 0.12f, 0.10f, 1}, {0.95f, 0.95f, 0.92f, 1}, {0.12f, 0.14f, 0.16f, 1},
                                  {0.15f, 0.35f, 0.70f, 1}, {0.90f, 0.70f, 0.10f, 1}, {0.55f, 0.58f, 0.60f, 1},
                                  {0.20f, 0.50f, 0.30f, 1}, {0.50f, 0.20f, 0.45f, 1}};

engine::Vec3 OnGround(engine::Vec2 p) { return {p.x, 0.0f, p.y}; }
double Rounded(float value) { return std::round(static_cast<double>(value) * 10.0) / 10.0; }

}  // namespace

void CityTraffic::OnCreate() {
  Instance = this;
  if (const StreetGraph* graph = StreetGraph::OfTheCity()) cars_.emplace(*graph);
  else engine::Log::Error("CityTraffic on \"" + GetTransform().Path() + "\": no street graph, the city stays empty");
  random_.Seed(engine::Random::CurrentSeed() * 2654435761u + 97u);
}

void CityTraffic::OnDestroy() {
  if (Instance.Get() == this) Instance = nullptr;
}

// Null whenever there are no cars, so the methods that dereference it must run only after cars_
// has been checked.
const StreetGraph* CityTraffic::Graph() const { return cars_ ? StreetGraph::OfTheCity() : nullptr; }

std::vector<engine::Vec2> CityTraffic::CarPositions() const {
  std::vector<engine::Vec2> positions;
  if (!cars_) return positions;
  for (const TrafficCar& car : cars_->Cars()) positions.push_back(cars_->PoseOf(car).position);
  return positions;
}

int CityTraffic::Wanted() const {
  switch (TrafficSetting::Current()) {
    case TrafficDensity::Off: return 0;
    case TrafficDensity::Light: return 35;
    case TrafficDensity::Busy: return 100;
  }
  return 0;
}

// Passing 0 finds a free view, which is how MakeCarObject gets one to reuse.
CityTraffic::CarView* CityTraffic::ViewOf(int car) {
  const auto found = std::find_if(views_.begin(), views_.end(), [car](const CarView& v) { return v.car == car; });
  return found != views_.end() ? &*found : nullptr;
}

// Takes a free view if there is one and builds a new object only when there is none or its object
// is gone. In the second case the new object goes into the same view, so views_ does not grow.
engine::SceneObject& CityTraffic::MakeCarObject(int car, int shape, int colour) {
  CarView* view = ViewOf(0);  // a car taken away earlier
  if (!view || !view->object.Get()) {
    engine::SceneObject& object = engine::SceneObject::Create("Traffic Car");
    object.SetTag(CarTag);
    object.GetTransform().SetParent(&GetTransform(), false);
    object.Add<engine::MeshView>();
    auto& box = object.Add<engine::BoxCollider>();
    box.SetSize({TrafficCars::kWidth, 1.5f, TrafficCars::kLength});
    // Half the box's height of 1.5, so that its underside lies at the object's origin on the
    // ground.
    box.SetCenter({0.0f, 0.75f, 0.0f});
    auto& body = object.Add<engine::PhysicsBody>();
    body.mass = 1200.0f;
    body.drag = 0.6f;
    body.angularDrag = 2.0f;
    // A driven car is moved by setting its pose, so the physics must not move it as well.
    // ShoveWhereHit lifts this when the car is about to be hit.
    body.kinematic = true;
    body.ambient = true;
    if (view) view->object = &object;
    else view = &views_.emplace_back(CarView{0, &object, 0.0f});
  }
  engine::SceneObject& object = *view->object.Get();
  view->car = car;
  // Without this a reused object could glide across the city from where its last car stood.
  view->settle = 0.0f;
  auto* mesh = object.Get<engine::MeshView>();
  mesh->mesh = kShapes[shape];
  mesh->color = kColours[colour];
  object.Get<engine::PhysicsBody>()->kinematic = true;
  object.SetActive(true);
  return object;
}

bool CityTraffic::SpawnCar(int lane, float s) {
  // Shape and colour are drawn before the car is accepted, so a refused car also uses up random
  // numbers. Changing this order changes the traffic that a given seed produces.
  const int shape = random_.Range(0, static_cast<int>(std::size(kShapes)));
  const int colour = random_.Range(0, static_cast<int>(std::size(kColours)));
  // On refusal nextId_ is not advanced and no object is touched, so the caller can simply try
  // another place.
  if (!cars_->Add(nextId_, lane, s, shape, colour, random_)) return false;
  engine::SceneObject& object = MakeCarObject(nextId_, shape, colour);
  const CarPose pose = cars_->PoseOf(*cars_->Find(nextId_));
  object.GetTransform().SetPose(OnGround(pose.position), engine::LookRotation(OnGround(pose.heading)));
  ++nextId_;
  return true;
}

// Puts a car on the lane nearest to the point, starting the given distance before it. If the point
// lies 30 m along the lane and before is 10, it tries 20 m first, then moves on one car length at
// a time to the lane's end, past the point if need be.
bool CityTraffic::PlaceCarBefore(engine::Vec2 point, float before) {
  if (!cars_ || Graph()->lanes.empty()) return false;
  int nearest = 0;
  float nearestS = 0.0f;
  float nearestGap = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < Graph()->lanes.size(); ++i) {
    const StreetPath& path = Graph()->lanes[i].path;
    // Projects the point onto the lane's starting direction, which suits a lane that runs
    // straight. The clamp keeps a point beyond either end on the lane itself.
    const float s = std::clamp(glm::dot(point - path.At(0.0f), path.DirectionAt(0.0f)), 0.0f, path.Length());
    const float gap = glm::length(path.At(s) - point);
    // The comparison is strict, so of two equally near lanes the first is kept.
    if (gap < nearestGap) std::tie(nearest, nearestS, nearestGap) = std::tuple(static_cast<int>(i), s, gap);
  }
  const float end = Graph()->lanes[static_cast<std::size_t>(nearest)].path.Length();
  for (float s = std::max(0.0f, nearestS - before); s <= end; s += TrafficCars::kLength)
    if (SpawnCar(nearest, s)) return true;
  engine::Log::Error("CityTraffic: no car placed on lane " + std::to_string(nearest) + ", the one nearest (" +
                     std::to_string(point.x) + ", " + std::to_string(point.y) + "): it is full");
  return false;
}

void CityTraffic::TakeAwayFarCars(engine::Vec2 player) {
  std::vector<std::pair<float, int>> byDistance;
  for (const TrafficCar& car : cars_->Cars())
    byDistance.emplace_back(car.leftCity ? kRadius * 2 : glm::length(cars_->PoseOf(car).position - player), car.id);
  std::sort(byDistance.begin(), byDistance.end(), std::greater<>());
  int surplus = static_cast<int>(byDistance.size()) - Wanted();
  for (const auto& [distance, id] : byDistance) {
    // Between 90 and 170 m a car goes only while there are too many. With 100 cars and 35 wanted,
    // up to 65 may go, and cars within 90 m stay in view of the player.
    const bool over = surplus > 0 && distance > kOutOfSight;
    if (distance <= kRadius && !over) continue;
    // A shoved car is left alone until its shove ends. The surplus is not reduced for it, so a
    // nearer car may go in its place.
    if (const TrafficCar* car = cars_->Find(id); car && car->state == CarState::Shoved) continue;
    cars_->Remove(id);
    --surplus;
    if (CarView* view = ViewOf(id)) {
      view->car = 0;
      if (engine::SceneObject* object = view->object.Get()) object->SetActive(false);
    }
  }
}

void CityTraffic::BringInCars(engine::Vec2 player, bool anywhere) {
  const std::vector<StreetLane>& lanes = Graph()->lanes;
  if (lanes.empty()) return;
  const float nearest = anywhere ? kFirstFillNearest : kOutOfSight;
  // The first fill may try 2000 places in one step, later steps 4, so cars return gradually. Each
  // rejected place counts as an attempt, which bounds the loop when the streets are full.
  for (int attempts = anywhere ? 2000 : 4; attempts > 0 && static_cast<int>(cars_->Cars().size()) < Wanted(); --attempts) {
    const int lane = random_.Range(0, static_cast<int>(lanes.size()));
    const StreetLane& street = lanes[static_cast<std::size_t>(lane)];
    // Keeps 3 m from both ends. The inner max stops the range from turning round on a short lane:
    // 5 m gives 3 to 3, not 3 to 2.
    const float s = random_.Range(3.0f, std::max(3.0f, street.path.Length() - 3.0f));
    const float distance = glm::length(street.path.At(s) - player);
    if (distance < nearest || distance > kRadius) continue;
    // Each span is widened by a car length at both ends, so a span from 10 to 20 bars every s
    // between 10 - kLength and 20 + kLength.
    const bool kept = std::any_of(street.keepClear.begin(), street.keepClear.end(),
                                  [&](engine::Vec2 span) { return s + TrafficCars::kLength > span.x && s - TrafficCars::kLength < span.y; });
    if (!kept) SpawnCar(lane, s);
  }
}

// Frees a car's body before the contact happens, because a kinematic body would not give way to
// the player's vehicle.
void CityTraffic::ShoveWhereHit(const std::vector<RoadUser>& users, std::vector<TrafficEvent>& events) {
  for (const RoadUser& user : users) {
    if (!user.player || user.radius < kVehicleRadius) continue;  // the officer on foot is no battering ram
    for (const TrafficCar& car : cars_->Cars()) {
      if (car.state == CarState::Shoved) continue;
      if (!AboutToHit(user, cars_->PoseOf(car), car.speed)) continue;
      CarView* view = ViewOf(car.id);
      engine::PhysicsBody* body = view && view->object.Get() ? view->object.Get()->Get<engine::PhysicsBody>() : nullptr;
      if (!body) continue;
      // The id is copied because Shove changes the list that car refers to.
      const int id = car.id;
      body->kinematic = false;
      // The car starts with 60 percent of the vehicle's velocity: a hit at 10 m/s sends it off at
      // 6 m/s.
      body->SetVelocity(OnGround(user.velocity * 0.6f));
      cars_->Shove(id, kShovedSeconds, events);
      return;  // the list changed under the loop; one hit a step is plenty
    }
  }
}

// Extends a shove while the player is between the spot where the car lies and its place on the
// lane, so that it does not glide back through him.
void CityTraffic::HoldHitCarsWhilePlayerInTheWay(const std::vector<RoadUser>& users) {
  for (const TrafficCar& car : cars_->Cars()) {
    if (car.state != CarState::Shoved) continue;
    CarView* view = ViewOf(car.id);
    const engine::SceneObject* object = view ? view->object.Get() : nullptr;
    if (!object) continue;
    // The object's own position is needed here: the physics has moved it, while PoseOf still gives
    // the place on the lane.
    const engine::Vec3 at = object->GetTransform().GetPosition();
    const engine::Vec2 lying(at.x, at.z);
    const engine::Vec2 place = cars_->PoseOf(car).position;
    if (std::any_of(users.begin(), users.end(), [&](const RoadUser& u) { return u.player && InTheWayBack(u, lying, place); }))
      cars_->HoldShoved(car.id, kHeldSeconds);
  }
}

void CityTraffic::PlaceViews(float seconds) {
  for (CarView& view : views_) {
    if (view.car == 0) continue;
    const TrafficCar* car = cars_->Find(view.car);
    engine::SceneObject* object = view.object.Get();
    if (!car || !object) continue;
    if (car->state == CarState::Shoved) continue;  // the physics has it
    engine::PhysicsBody* body = object->Get<engine::PhysicsBody>();
    // A dynamic body on a car that is no longer shoved means the shove has just ended. The body is
    // taken back from the physics and the glide begins.
    if (body && !body->kinematic) {
      body->kinematic = true;
      view.settle = kSettleSeconds;
    }
    const CarPose pose = cars_->PoseOf(*car);
    engine::Vec3 position = OnGround(pose.position);
    engine::Quat rotation = engine::LookRotation(OnGround(pose.heading));
    // Each step covers the share of the remaining way that it has of the remaining time. With
    // steps of 0.02 s the first covers 0.02 / 1.0, the next 0.02 / 0.98, and the last reaches 1
    // and lands on the lane, even though the car's place moves meanwhile.
    if (view.settle > 0.0f) {
      // glide back from where the shove left it
      const float t = std::min(1.0f, seconds / view.settle);
      view.settle -= seconds;
      position = glm::mix(object->GetTransform().GetPosition(), position, t);
      rotation = glm::slerp(object->GetTransform().GetRotation(), rotation, t);
    }
    object->GetTransform().SetPose(position, rotation);
  }
}

void CityTraffic::Report(const std::vector<TrafficEvent>& events) const {
  for (const TrafficEvent& event : events) {
    // A car that is no longer found is still reported, at position 0, 0.
    const TrafficCar* car = cars_->Find(event.car);
    const engine::Vec2 at = car ? cars_->PoseOf(*car).position : engine::Vec2(0.0f);
    engine::Trace::Emit("traffic", {{"what", event.kind}, {"car", event.car}, {"x", Rounded(at.x)}, {"z", Rounded(at.y)}});
  }
}

void CityTraffic::OnPhysicsStep() {
  if (!cars_) return;
  const float seconds = engine::Time::FrameSeconds();
  std::vector<RoadUser> users = player_.Look(seconds);
  const engine::Vec2 player = player_.LastSeen();
  // People on crossings join the list before the cars move, so that the cars can take them into
  // account in this same step.
  if (const CityPedestrians* people = CityPedestrians::Instance.Get()) {
    const std::vector<RoadUser> crossing = people->OnTheRoad();
    users.insert(users.end(), crossing.begin(), crossing.end());
  }
  TakeAwayFarCars(player);
  BringInCars(player, !filled_);
  // Stays false while the setting is Off, so turning traffic on later still triggers the large
  // first fill, as near as 30 m.
  filled_ = filled_ || Wanted() > 0;
  std::vector<TrafficEvent> events;
  // Holding comes before Step so that a shove about to run out is extended in time. ShoveWhereHit
  // comes after it and so tests the cars where they now stand, and PlaceViews follows so that it
  // leaves a newly hit car to the physics.
  HoldHitCarsWhilePlayerInTheWay(users);
  cars_->Step(seconds, engine::Time::SinceStart(), users, random_, events);
  ShoveWhereHit(users, events);
  PlaceViews(seconds);
  Report(events);
}

void CityTraffic::Describe(engine::TypeBuilder<CityTraffic>&) {}
ENGINE_REGISTER_COMPONENT(CityTraffic)

}  // namespace game
