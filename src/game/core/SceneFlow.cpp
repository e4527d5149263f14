/*
 * Stores the target's name before requesting the loading scene, which depends on finding it there.
 */
#include "game/core/SceneFlow.h"

#include "game/core/Constants.h"
#include "platform/engine/SceneManager.h"

namespace game {

void LoadThroughLoadingScene(const std::string& scene) {
  Constants::SceneToLoad = scene;
  engine::SceneManager::LoadScene(Constants::LoadingScene);
}

}  // namespace game
