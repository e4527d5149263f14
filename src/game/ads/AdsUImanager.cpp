/*
 * Passes the panel's shown or hidden state on to the game manager's flag; when Require yields no
 * manager, the write is skipped.
 */
#include "game/ads/AdsUImanager.h"

#include "game/core/GameManager.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/TypeRegistry.h"

namespace game {

void AdsUImanager::SetUIenabled(bool enabled) {
  if (GameManager* manager = Require(GameManager::Instance, *this, "GameManager.Instance")) manager->UIenabled = enabled;
}

void AdsUImanager::Describe(engine::TypeBuilder<AdsUImanager>&) {}
ENGINE_REGISTER_COMPONENT(AdsUImanager)

}  // namespace game
