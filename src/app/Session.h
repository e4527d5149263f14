#pragma once
// What every run of the program sets up around its world: content, data directory,
// development mode, random seed, preferences, and the start scene.
#include "app/Options.h"
#include "platform/engine/objects/World.h"

namespace app {

/// Points the engine at the content and data folders and applies the options.
void ConfigureEngine(const Options& options, bool headless);

/// Loads the start scene (the option or the first scene of the build list) and runs the
/// frame that activates it. False (the problem logged) when there is no scene to start.
bool StartFirstScene(engine::World& world, const Options& options);

/// The last try to save what waits (events of `world`, preferences), while stderr still
/// listens; closes the preference store. False (each loss one error line) when something
/// could not be saved.
bool FinishSaves(engine::World& world);

}  // namespace app
