#pragma once
// The car package's scene manager: which car is the player's. Only that car takes the
// input and the on-screen controls.
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/World.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class CarController;

class CarSceneManager : public engine::WorldService {
 public:
  explicit CarSceneManager(engine::World&) {}
  /// The current world's manager.
  static CarSceneManager& Current();

  /// Makes `car` the player's vehicle (null: none).
  void RegisterPlayerVehicle(CarController* car) { playerVehicle_ = car; }
  /// The player's vehicle, or nullptr (none registered, or destroyed since).
  CarController* GetPlayerVehicle() const { return playerVehicle_.Get(); }

 private:
  engine::Ref<CarController> playerVehicle_;
};

}  // namespace packages
