#pragma once
// The bike's sound part: the engine loop plays while the bike is ridden and its sounds are on.
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/SceneObject.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class BikeController;

class BikeSound : public engine::Behaviour {
 public:
  /// Looping engine sound.
  engine::Ref<engine::AudioSource> engineSound;
  /// Whether the bike may be heard at all (the game's sound setting).
  bool soundsOn = true;

  /// Switches the bike's sounds on or off; on, the engine plays while the bike is ridden.
  void SwitchSounds(bool on);

  void Update() override;
  void OnDisable() override;
  static void Describe(engine::TypeBuilder<BikeSound>& t);

 private:
  void Apply();
  engine::ComponentLink<BikeController> bike_;
};

}  // namespace packages
