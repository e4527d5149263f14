/*
 * Registers Outline as a component and describes its colour and offset as named fields.
 */
#include "platform/engine/Outline.h"

#include "platform/engine/TypeRegistry.h"

namespace engine {

void Outline::Describe(TypeBuilder<Outline>& t) {
  t.Field("effectColor", &Outline::effectColor);
  t.Field("effectDistance", &Outline::effectDistance);
}

ENGINE_REGISTER_COMPONENT(Outline)

}  // namespace engine
