#pragma once
// The scene's sound and music settings and every one-shot sound of the game.
#include <vector>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"

namespace engine {
class AudioSource;
class Button;
template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;
}  // namespace engine

namespace game {

/// The buttons of one setting: the "on" buttons show while it is off, the "off" ones while it is on.
struct ButtonState {
  std::vector<engine::Ref<engine::Button>> OnButton;
  std::vector<engine::Ref<engine::Button>> OffButton;

  static void Describe(engine::RecordBuilder<ButtonState>& r);
};

class SoundManager : public engine::Behaviour {
 public:
  engine::Ref<engine::AudioSource> BGSound;
  engine::Ref<engine::AudioSource> ButtonSound;
  engine::Ref<engine::AudioSource> LevelCompleteSound;
  engine::Ref<engine::AudioSource> LevelFailSound;
  engine::Ref<engine::AudioSource> LevelsRewardSound;
  engine::Ref<engine::AudioSource> CoinsSound;
  engine::Ref<engine::AudioSource> CheckPointSound;
  engine::Ref<engine::AudioSource> TaskCompleteSound;
  engine::Ref<engine::AudioSource> SirenSound;
  engine::Ref<engine::AudioSource> InstructionSound;
  static inline engine::Ref<SoundManager> Instance;
  ButtonState SoundButtons;
  ButtonState MusicButtons;
  static inline bool CanPlaySound = false;

  void OnCreate() override;

  void AdjustSound(bool Enabled);
  void AdjustMusic(bool Enabled);
  void PlayButtonSound();
  void PlayLevelCompleteSound();
  void PlayLevelFailSound();
  void PlayLevelsRewardSound();
  void PlayCoinsSound();
  void PlayCheckPointSound();
  void PlayTaskCompleteSound();
  void PlayInstructionSound();
  void PlaySiren(bool IsPlay);
  void PlayPurchaseSound() {}

  static void Describe(engine::TypeBuilder<SoundManager>& t);

 private:
  void HandToBike();
};

}  // namespace game
