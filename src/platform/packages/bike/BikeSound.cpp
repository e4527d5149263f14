#include "platform/packages/bike/BikeSound.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace packages {

void BikeSound::SwitchSounds(bool on) { soundsOn = on; }
void BikeSound::Update() {}
void BikeSound::OnDisable() {}
bool BikeSound::Wanted() const { return false; }
void BikeSound::Describe(engine::TypeBuilder<BikeSound>& t) {
  t.Field("engineSound", &BikeSound::engineSound);
  t.Field("soundsOn", &BikeSound::soundsOn);
  t.Operation("SwitchSounds", &BikeSound::SwitchSounds);
}
ENGINE_REGISTER_COMPONENT(BikeSound)

}  // namespace packages
