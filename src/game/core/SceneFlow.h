#pragma once
// The loading-scene convention: remember the target in Constants::SceneToLoad, then load the
// loading scene, which loads the target behind its progress bar.
#include <string>

namespace game {

void LoadThroughLoadingScene(const std::string& scene);

}  // namespace game
