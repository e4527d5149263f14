/*
 * Stores the target scene before starting the loading scene, which reads it from there.
 */
#include "game/core/SceneFlow.h"

#include "game/core/Constants.h"
#include "platform/engine/content/Scenes.h"

namespace game {

void LoadThroughLoadingScene(const std::string& scene) {
  Constants::SceneToLoad = scene;
  engine::Scenes::Load(Constants::LoadingScene);
}

}  // namespace game
