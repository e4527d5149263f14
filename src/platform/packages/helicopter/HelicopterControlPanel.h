#pragma once
// The helicopter's control panel (one per scene): its rotor sound and the on-screen climb
// and descend buttons.
#include "platform/engine/audio/Audio.h"
#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

class PedalButton;

class HelicopterControlPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<HelicopterControlPanel> Instance;

  /// Rotor sound: the game plays it while flying.
  engine::Ref<engine::AudioSource> HelicopterSound;
  engine::Ref<PedalButton> upButton;
  engine::Ref<PedalButton> downButton;

  bool UpPressed() const;
  bool DownPressed() const;

  void OnCreate() override { Instance = this; }
  static void Describe(engine::TypeBuilder<HelicopterControlPanel>& t);
};

}  // namespace packages
