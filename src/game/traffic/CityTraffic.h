#pragma once
// The living city: traffic on the street graph's lanes around the player, kept at the
// density the setting asks for. Cars are taken away and brought in out of the player's
// sight; each drives kinematically on the ambient collision layer (no game trigger hears
// it) until the player's vehicle hits it, when it is a real body for a while and then glides
// back onto its lane once the player is off its way. Notable moments go to the trace as
// "traffic" records (what=stopped-for-player, yielded, resumed, hit).
#include <optional>
#include <vector>

#include "game/traffic/PlayerOnTheRoad.h"
#include "game/traffic/StreetGraph.h"
#include "game/traffic/TrafficCars.h"
#include "game/traffic/TrafficSetting.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class SceneObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CityTraffic : public engine::Behaviour {
 public:
  static inline engine::Ref<CityTraffic> Instance;
  static inline const std::string CarTag = "Traffic";

  void OnCreate() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;

  /// Places a car, now, on the lane nearest `point`, at the first free place from `before`
  /// metres short of it (so that it drives through it); false (one error line) where that
  /// lane is full.
  bool PlaceCarBefore(engine::Vec2 point, float before);
  const TrafficCars* Cars() const { return cars_ ? &*cars_ : nullptr; }
  const StreetGraph* Graph() const;
  /// The cars' places on the ground, for the map.
  std::vector<engine::Vec2> CarPositions() const;

  static void Describe(engine::TypeBuilder<CityTraffic>& t);

 private:
  struct CarView {
    int car = 0;
    engine::Ref<engine::SceneObject> object;
    float settle = 0.0f;  // seconds left gliding back onto the lane after a shove
  };
  int Wanted() const;
  void TakeAwayFarCars(engine::Vec2 player);
  void BringInCars(engine::Vec2 player, bool anywhere);
  bool SpawnCar(int lane, float s);
  void ShoveWhereHit(const std::vector<RoadUser>& users, std::vector<TrafficEvent>& events);
  /// A hit car drives on by gliding back onto its lane as a kinematic body, which would sweep
  /// along whatever it meets: it waits while the player is on that way.
  void HoldHitCarsWhilePlayerInTheWay(const std::vector<RoadUser>& users);
  void PlaceViews(float seconds);
  void Report(const std::vector<TrafficEvent>& events) const;
  CarView* ViewOf(int car);
  engine::SceneObject& MakeCarObject(int car, int shape, int colour);

  std::optional<TrafficCars> cars_;
  std::vector<CarView> views_;
  engine::Random::Sequence random_;
  int nextId_ = 1;
  bool filled_ = false;  // the first fill may place cars anywhere out of the way
  PlayerOnTheRoad player_;
};

}  // namespace game
