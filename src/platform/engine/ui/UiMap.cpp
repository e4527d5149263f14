#include "platform/engine/ui/UiMap.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace engine {

// filled by code each frame: nothing of it comes from content
void UiMap::Describe(TypeBuilder<UiMap>&) {}
ENGINE_REGISTER_COMPONENT(UiMap)

}  // namespace engine
