#include "platform/engine/ui/Outline.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

void Outline::Describe(TypeBuilder<Outline>& t) {
  t.Field("effectColor", &Outline::effectColor);
  t.Field("effectDistance", &Outline::effectDistance);
}

ENGINE_REGISTER_COMPONENT(Outline)

}  // namespace engine
