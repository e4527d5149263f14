#include "game/player/Driver.h"

#include "platform/engine/TypeRegistry.h"

namespace game {

void Driver::Describe(engine::TypeBuilder<Driver>&) {}
ENGINE_REGISTER_COMPONENT(Driver)

}  // namespace game
