/*
 * Registers three components that carry no logic of their own; ShadowHandler describes one field,
 * while the other two describe nothing and are told apart by type alone.
 */
#include "game/utilities/MarkerComponents.h"

#include "platform/engine/objects/TypeRegistry.h"

namespace game {

void ShadowHandler::Describe(engine::TypeBuilder<ShadowHandler>& t) {
  t.Field("DirectionalLight", &ShadowHandler::DirectionalLight);
}
ENGINE_REGISTER_COMPONENT(ShadowHandler)

void SpawnPoint::Describe(engine::TypeBuilder<SpawnPoint>&) {}
ENGINE_REGISTER_COMPONENT(SpawnPoint)

void OnTriggerEnterCaller::Describe(engine::TypeBuilder<OnTriggerEnterCaller>&) {}
ENGINE_REGISTER_COMPONENT(OnTriggerEnterCaller)

}  // namespace game
