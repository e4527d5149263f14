#pragma once
// The people on the city's sidewalks around the player, kept at the density the traffic
// setting asks for, brought in and taken away out of his sight. They have no body: nothing
// of the game's (no trigger, no vehicle) ever meets them; they make way themselves. Notable
// moments go to the trace as "passer-by" records (what=jumped, knocked-down, got-up).
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/traffic/Pedestrians.h"
#include "game/traffic/PlayerOnTheRoad.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CityPedestrians : public engine::Behaviour {
 public:
  static inline engine::Ref<CityPedestrians> Instance;
  static inline const std::string PersonTag = "Passer-by";

  void OnCreate() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;

  /// Those on a crossing, for the cars to stop for.
  std::vector<RoadUser> OnTheRoad() const;
  const Pedestrians* People() const { return people_ ? &*people_ : nullptr; }

  static void Describe(engine::TypeBuilder<CityPedestrians>& t);

 private:
  struct PersonView {
    int person = 0;
    engine::Ref<engine::SceneObject> object;
  };
  int Wanted() const;
  void TakeAwayFarPeople(engine::Vec2 player);
  void BringInPeople(engine::Vec2 player, bool anywhere);
  void PlaceViews();
  void Report(const std::vector<TrafficEvent>& events) const;

  std::optional<Pedestrians> people_;
  std::vector<PersonView> views_;            // person 0: free for the next one brought in
  std::unordered_map<int, std::size_t> viewOf_;  // person -> view
  engine::Random::Sequence random_;
  PlayerOnTheRoad player_;
  int nextId_ = 1;
  bool filled_ = false;
};

}  // namespace game
