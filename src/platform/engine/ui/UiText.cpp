/*
 * Describes the label's fields and its SetText operation under string names and registers the
 * component; `typingTowards` is not among them.
 */
#include "platform/engine/ui/UiText.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Field("alignment", &Text::alignment);
  t.Field("font", &Text::font);
  t.Operation("SetText", &Text::SetText);
}

ENGINE_REGISTER_COMPONENT(Text)

}  // namespace engine
