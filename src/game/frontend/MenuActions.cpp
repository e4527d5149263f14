/*
 * Gives button handlers their click, scene name and panel switch, turning a missing object into a
 * log line so that the handler can carry on.
 */
#include "game/frontend/MenuActions.h"

#include "game/core/Constants.h"
#include "game/frontend/SoundManager.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/trace/Log.h"

namespace game {

void PlayButtonSound() {
  // Instance is looked up at every press, so the click goes to whichever manager is registered at
  // that moment.
  if (SoundManager* sounds = SoundManager::Instance.Get()) sounds->PlayButtonSound();
  else engine::Log::Error("no SoundManager in scene \"" + engine::Scenes::Active().name +
                          "\": the button sound is not played");
}

std::string GameSceneOfCurrentMode() { return Constants::GameScene + std::to_string(Constants::CurrentMode); }

void SetPanelActive(engine::SceneObject* panel, bool active, const engine::Component& owner,
                    std::string_view operation) {
  if (panel) panel->SetActive(active);
  else ReportMissing(owner, "the panel of " + std::string(operation));
}

}  // namespace game
