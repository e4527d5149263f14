/*
 * Registers the marker component and describes its target, colour, arrow size and edge margin by
 * name; the label distance stays a constant.
 */
#include "platform/engine/ui/ScreenPointer.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

void ScreenPointer::Describe(TypeBuilder<ScreenPointer>& t) {
  t.Field("target", &ScreenPointer::target);
  t.Field("color", &ScreenPointer::color);
  t.Field("arrowSize", &ScreenPointer::arrowSize);
  t.Field("edgeMargin", &ScreenPointer::edgeMargin);
}

ENGINE_REGISTER_COMPONENT(ScreenPointer)

}  // namespace engine
