/*
 * Tells whether the up and down buttons are held, read from the same PedalButton type the car
 * pedals use. An unset button reads as not pressed, and both may read pressed at once: the caller
 * decides what that means.
 */
#include "platform/packages/helicopter/HelicopterControlPanel.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/packages/car/PedalButton.h"

namespace packages {

bool HelicopterControlPanel::UpPressed() const { return upButton && upButton->IsPressed(); }
bool HelicopterControlPanel::DownPressed() const { return downButton && downButton->IsPressed(); }

void HelicopterControlPanel::Describe(engine::TypeBuilder<HelicopterControlPanel>& t) {
  t.Field("HelicopterSound", &HelicopterControlPanel::HelicopterSound);
  t.Field("upButton", &HelicopterControlPanel::upButton);
  t.Field("downButton", &HelicopterControlPanel::downButton);
}
ENGINE_REGISTER_COMPONENT(HelicopterControlPanel)

}  // namespace packages
