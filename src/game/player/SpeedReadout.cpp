/*
 * Turns the velocity of the vehicle the driver sits in into the HUD text after each frame. The
 * driver, the vehicle and its body are looked up afresh each time, so a missing link in that chain
 * hides the text.
 */
#include "game/player/SpeedReadout.h"

#include <cmath>

#include "game/player/Driver.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/ui/UiText.h"

namespace game {

std::string SpeedText(float metresPerSecond) {
  // 11.7 m/s times 3.6 is 42.12 and gives "42 KM/H"; -11.7 gives the same.
  return std::to_string(static_cast<int>(std::lround(std::fabs(metresPerSecond) * 3.6f))) + " KM/H";
}

void SpeedReadout::Start() { Require(Readout, *this, "Readout"); }

void SpeedReadout::OnAfterFrame() {
  engine::Text* text = Readout.Get();
  if (!text) return;  // reported at start
  const Driver* driver = Driver::Instance.Get();
  const engine::SceneObject* vehicle = driver ? driver->SeatedVehicle() : nullptr;
  const engine::PhysicsBody* body = vehicle ? vehicle->Get<engine::PhysicsBody>() : nullptr;
  engine::SceneObject& shown = text->GetSceneObject();
  if (shown.IsActiveSelf() != (body != nullptr)) shown.SetActive(body != nullptr);
  if (!body) return;
  // The dot product leaves out sideways sliding and falling, which do not count as speed here.
  const std::string wanted = SpeedText(glm::dot(body->GetVelocity(), vehicle->GetTransform().Forward()));
  if (text->text != wanted) text->text = wanted;
}

void SpeedReadout::Describe(engine::TypeBuilder<SpeedReadout>& t) { t.Field("Readout", &SpeedReadout::Readout); }
ENGINE_REGISTER_COMPONENT(SpeedReadout)

}  // namespace game
