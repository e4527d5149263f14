/*
 * Registers the outline component and describes its colour and offset as fields by name.
 */
#include "platform/engine/ui/Outline.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

void Outline::Describe(TypeBuilder<Outline>& t) {
  t.Field("color", &Outline::color);
  t.Field("distance", &Outline::distance);
}

ENGINE_REGISTER_COMPONENT(Outline)

}  // namespace engine
