/*
 * Keeps the engine loop matched to whether the bike is ridden. The state is polled through Apply
 * on each Update, so the controller needn't announce a change, and SwitchSounds applies at once.
 */
#include "platform/packages/bike/BikeSound.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/packages/bike/BikeController.h"

namespace packages {

void BikeSound::SwitchSounds(bool on) {
  soundsOn = on;
  Apply();
}

void BikeSound::Update() { Apply(); }

void BikeSound::Apply() {
  engine::AudioSource* source = engineSound.Get();
  if (!source || !source->IsRunning()) return;
  const auto* bike = bike_.Get(*this);
  const bool wanted = soundsOn && IsRunning() && bike && bike->IsRidden();
  // Acts only on a mismatch, so repeated calls don't start a loop that is already playing.
  if (wanted && !source->IsPlaying()) source->Play();
  else if (!wanted && source->IsPlaying()) source->Stop();
}

void BikeSound::OnDisable() {
  // Stops the source directly, even one that Apply would skip as not running.
  if (engine::AudioSource* source = engineSound.Get(); source && source->IsPlaying()) source->Stop();
}

void BikeSound::Describe(engine::TypeBuilder<BikeSound>& t) {
  t.Field("engineSound", &BikeSound::engineSound);
  t.Field("soundsOn", &BikeSound::soundsOn);
  t.Operation("SwitchSounds", &BikeSound::SwitchSounds);
}
ENGINE_REGISTER_COMPONENT(BikeSound)

}  // namespace packages
