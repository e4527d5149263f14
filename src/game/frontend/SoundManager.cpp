/*
 * Plays the scene's sounds and applies the sound and music switches, which are stored in the
 * preferences. OnCreate publishes the manager as Instance, connects the setting buttons and then
 * restores the stored settings through the same AdjustSound and AdjustMusic that the buttons call,
 * so buttons, flag and music all end up consistent. One-shot sounds pass through Playable, which
 * obeys CanPlaySound, while the background music needs only an assigned source and clip.
 * CanPlaySound and Instance are static and therefore shared by successive managers.
 */
#include "game/frontend/SoundManager.h"

#include <functional>
#include <string>
#include <vector>

#include "game/core/Constants.h"
#include "game/player/Driver.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/packages/bike/BikeController.h"
#include "platform/packages/bike/BikeSound.h"

namespace game {

using engine::AudioSource;
using engine::Button;
using engine::Ref;

namespace {

using Buttons = std::vector<Ref<Button>>;

// "<prefix><active scene> Scene!!!!!": the scene name tells which scene's data has the gap.
void ReportMissing(const char* prefix) {
  engine::Log::Error(std::string(prefix) + engine::Scenes::Active().name + " Scene!!!!!");
}

// The source when it and its clip are assigned; otherwise one error line and nullptr.
AudioSource* Assigned(const Ref<AudioSource>& source, const char* sourcePrefix, const char* clipPrefix) {
  // The background music comes here directly, without the CanPlaySound test that Playable puts in
  // front for the one-shots.
  AudioSource* found = source.Get();
  if (!found) {
    ReportMissing(sourcePrefix);
    return nullptr;
  }
  if (!found->clip) {
    ReportMissing(clipPrefix);
    return nullptr;
  }
  return found;
}

// The one-shot checks in their order: the sound setting first, then the source and its clip.
AudioSource* Playable(const Ref<AudioSource>& source, const char* sourcePrefix, const char* clipPrefix) {
  // With sound off, the request ends here with one log line, and gaps in the source or clip are
  // not reported.
  if (!SoundManager::CanPlaySound) {
    engine::Log::Error("Sounds Are Disabled!!!");
    return nullptr;
  }
  return Assigned(source, sourcePrefix, clipPrefix);
}

void Play(const Ref<AudioSource>& source, const char* sourcePrefix, const char* clipPrefix) {
  if (AudioSource* found = Playable(source, sourcePrefix, clipPrefix)) found->Play();
}

void StopMusic(const Ref<AudioSource>& music) {
  // Stopping needs only the source, so a missing clip is not reported here.
  if (AudioSource* found = music.Get()) found->Stop();
  else ReportMissing("BG Sound Not Assigned in ");
}

void MissingButton(const char* listName, std::size_t index) {
  engine::Log::Error(std::string(listName) + " [" + std::to_string(index) + "] Is Not Assigned");
}

// Connects one handler to every assigned button of a list. A gap is logged with its index and
// skipped, so the buttons after it still work.
void AddClicks(const Buttons& buttons, const char* listName, const std::function<void()>& onClick) {
  if (buttons.empty()) {
    engine::Log::Error(std::string(listName) + " Is Not Assigned");
    return;
  }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (Button* button = buttons[i].Get()) button->onClick.AddHandler(onClick);
    else MissingButton(listName, i);
  }
}

// Shows or hides a whole list. An empty list passes silently here, since AddClicks has already
// reported it, but a gap inside a list is logged again at each switch.
void ShowButtons(const Buttons& buttons, bool visible, const char* listName) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (Button* button = buttons[i].Get()) button->GetSceneObject().SetActive(visible);
    else MissingButton(listName, i);
  }
}

}  // namespace

void ButtonState::Describe(engine::RecordBuilder<ButtonState>& r) {
  r.Field("OnButton", &ButtonState::OnButton);
  r.Field("OffButton", &ButtonState::OffButton);
}

void SoundManager::OnCreate() {
  // Set on every creation, so the manager created last is the one that callers reach.
  Instance = this;

  // The handlers hold a weak handle: a button that outlives its manager only logs.
  const Ref<SoundManager> self(this);
  // Builds a click handler from a method and the value to pass: adjust(&SoundManager::AdjustSound,
  // false) gives a click that calls AdjustSound(false). Everything is captured by value because
  // the handlers run long after OnCreate has returned.
  auto adjust = [self](void (SoundManager::*operation)(bool), bool enabled) {
    return [self, operation, enabled] {
      if (SoundManager* manager = self.Get()) (manager->*operation)(enabled);
      else engine::Log::Error("SoundManager Is Not Initialized");
    };
  };
  AddClicks(SoundButtons.OnButton, "SoundButtons.OnButton", adjust(&SoundManager::AdjustSound, true));
  AddClicks(MusicButtons.OnButton, "MusicButtons.OnButton", adjust(&SoundManager::AdjustMusic, true));
  AddClicks(SoundButtons.OffButton, "SoundButtons.OffButton", adjust(&SoundManager::AdjustSound, false));
  AddClicks(MusicButtons.OffButton, "MusicButtons.OffButton", adjust(&SoundManager::AdjustMusic, false));

  // Both keys are the one stored "Sound": the music restore reads what the sound restore wrote.
  AdjustSound(engine::Prefs::GetInt(Constants::SoundKey, 1) == 1);
  // Any stored number other than 1 counts as off. Sound has to be restored first for another
  // reason too: AdjustMusic ends with a click, which reads the CanPlaySound that AdjustSound sets.
  AdjustMusic(engine::Prefs::GetInt(Constants::MusicKey, 1) == 1);
}

// Stores the setting, swaps the buttons so that only the opposite choice is offered, and then
// applies it. With Enabled true the "on" buttons are hidden and the "off" buttons shown.
void SoundManager::AdjustSound(bool Enabled) {
  engine::Prefs::SetInt(Constants::SoundKey, Enabled ? 1 : 0);
  ShowButtons(SoundButtons.OnButton, !Enabled, "SoundButtons.OnButton");
  ShowButtons(SoundButtons.OffButton, Enabled, "SoundButtons.OffButton");
  // Must come before the next two calls, as both read it. Switching on is therefore confirmed by a
  // click, while switching off is silent and logs the disabled line instead.
  CanPlaySound = Enabled;
  HandToBike();
  PlayButtonSound();
}

// Without a Driver or an assigned bike there is nothing to switch and the method returns quietly;
// only a bike that lacks its BikeSound is logged.
void SoundManager::HandToBike() {
  // the bike's engine sound follows the setting while the player may be riding it
  Driver* driver = Driver::Instance.Get();
  packages::BikeController* bike = driver ? driver->BikeDrive.Get() : nullptr;
  if (!bike) return;
  if (packages::BikeSound* sound = bike->bikeSound.Get()) sound->SwitchSounds(CanPlaySound);
  else engine::Log::Error("SoundManager: the bike of the Driver has no BikeSound");
}

void SoundManager::AdjustMusic(bool Enabled) {
  engine::Prefs::SetInt(Constants::MusicKey, Enabled ? 1 : 0);
  ShowButtons(MusicButtons.OnButton, !Enabled, "MusicButtons.OnButton");
  ShowButtons(MusicButtons.OffButton, Enabled, "MusicButtons.OffButton");
  // Music follows its own switch here: it starts even while CanPlaySound is false. Play is called
  // on each enable, including the restore in OnCreate, which is how the music begins in a scene.
  if (!Enabled) StopMusic(BGSound);
  else if (AudioSource* music = Assigned(BGSound, "BG Sound Not Assigned in ", "BG Sound Clip Not Assigned in "))
    music->Play();
  // The click answers to the sound setting, not to the music setting just changed.
  PlayButtonSound();
}

void SoundManager::PlayButtonSound() {
  Play(ButtonSound, "Button Sound Not Assigned in ", "Button Sound Clip Not Assigned in ");
}

// The music stops only once the jingle is known to be playable. With sound off or the jingle
// unassigned, the music simply goes on. Once stopped, it is started again in this class only by
// AdjustMusic(true).
void SoundManager::PlayLevelCompleteSound() {
  if (AudioSource* jingle =
          Playable(LevelCompleteSound, "Level Complete Sound Not Assigned in ", "Level Complete Sound Clip Not Assigned in ")) {
    StopMusic(BGSound);
    jingle->Play();
  }
}

// Same order as the level complete jingle: check first, then stop the music, then play, so a
// failed check never leaves the scene silent.
void SoundManager::PlayLevelFailSound() {
  if (AudioSource* jingle =
          Playable(LevelFailSound, "Level Fail Sound Not Assigned in ", "Level Fail Sound Clip Not Assigned in ")) {
    StopMusic(BGSound);
    jingle->Play();
  }
}

void SoundManager::PlayLevelsRewardSound() {
  Play(LevelsRewardSound, "Rock Sound Not Assigned in ", "Rock Sound Clip Not Assigned in ");
}

void SoundManager::PlayCoinsSound() {
  // Coins come in bursts: a running coin sound is left to finish rather than restarted.
  if (AudioSource* coins = Playable(CoinsSound, "Coins Sound Not Assigned in ", "Coins Sound Clip Not Assigned in ")) {
    // If three coins are collected during one playback, the sound is heard once; the next coin
    // after it ends starts it again.
    if (!coins->IsPlaying()) coins->Play();
  }
}

void SoundManager::PlayCheckPointSound() {
  Play(CheckPointSound, "CheckPointSound Not Assigned in ", "CheckPointSound Clip Not Assigned in ");
}

void SoundManager::PlayTaskCompleteSound() {
  Play(TaskCompleteSound, "TaskCompleteSound Not Assigned in ", "TaskCompleteSound Clip Not Assigned in ");
}

void SoundManager::PlayInstructionSound() {
  Play(InstructionSound, "InstructionSound Not Assigned in ", "InstructionSound Clip Not Assigned in ");
}

// Starting goes through the usual one-shot checks, so it needs sound enabled and a clip; stopping
// needs only the source.
void SoundManager::PlaySiren(bool IsPlay) {
  if (IsPlay) {
    Play(SirenSound, "SirenSound Not Assigned in ", "SirenSound Clip Not Assigned in ");
    return;
  }
  // Stopping ignores the setting: a siren started before the switch must still go quiet.
  if (AudioSource* siren = SirenSound.Get()) siren->Stop();
  else ReportMissing("SirenSound Not Assigned in ");
}

// The strings are the names under which fields and operations are registered, so renaming a member
// in C++ does not require changing them. The static Instance and CanPlaySound are not registered.
void SoundManager::Describe(engine::TypeBuilder<SoundManager>& t) {
  t.Field("BGSound", &SoundManager::BGSound);
  t.Field("ButtonSound", &SoundManager::ButtonSound);
  t.Field("LevelCompleteSound", &SoundManager::LevelCompleteSound);
  t.Field("LevelFailSound", &SoundManager::LevelFailSound);
  t.Field("LevelsRewardSound", &SoundManager::LevelsRewardSound);
  t.Field("CoinsSound", &SoundManager::CoinsSound);
  t.Field("CheckPointSound", &SoundManager::CheckPointSound);
  t.Field("TaskCompleteSound", &SoundManager::TaskCompleteSound);
  t.Field("SirenSound", &SoundManager::SirenSound);
  t.Field("InstructionSound", &SoundManager::InstructionSound);
  t.Field("SoundButtons", &SoundManager::SoundButtons);
  t.Field("MusicButtons", &SoundManager::MusicButtons);
  t.Operation("AdjustSound", &SoundManager::AdjustSound);
  t.Operation("AdjustMusic", &SoundManager::AdjustMusic);
  t.Operation("PlayButtonSound", &SoundManager::PlayButtonSound);
  t.Operation("PlayLevelCompleteSound", &SoundManager::PlayLevelCompleteSound);
  t.Operation("PlayLevelFailSound", &SoundManager::PlayLevelFailSound);
  t.Operation("PlayLevelsRewardSound", &SoundManager::PlayLevelsRewardSound);
  t.Operation("PlayCoinsSound", &SoundManager::PlayCoinsSound);
  t.Operation("PlayCheckPointSound", &SoundManager::PlayCheckPointSound);
  t.Operation("PlayTaskCompleteSound", &SoundManager::PlayTaskCompleteSound);
  t.Operation("PlayInstructionSound", &SoundManager::PlayInstructionSound);
  t.Operation("PlaySiren", &SoundManager::PlaySiren);
  t.Operation("PlayPurchaseSound", &SoundManager::PlayPurchaseSound);
}

ENGINE_REGISTER_COMPONENT(SoundManager)

}  // namespace game
