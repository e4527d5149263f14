#pragma once
// What the menu screens' button handlers share.
#include <string>
#include <string_view>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace game {

/// The click of a pressed button, through the scene's sound manager; a scene without one
/// is one error line and the handler goes on silently.
void PlayButtonSound();

/// The game scene a level of the current mode starts in: "Gameplay1" followed by the mode's
/// number (Gameplay11, Gameplay12).
std::string GameSceneOfCurrentMode();

/// Switches a panel that a button binding passes on or off; a binding without a panel is one
/// error line naming `owner` and `operation`.
void SetPanelActive(engine::SceneObject* panel, bool active, const engine::Component& owner,
                    std::string_view operation);

}  // namespace game
