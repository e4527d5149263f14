#include "app/Session.h"

#include "game/core/Constants.h"
#include "game/traffic/TrafficSetting.h"

#include "platform/engine/content/Content.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/storage/DataDirectory.h"
#include "platform/engine/storage/EventStore.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/storage/SaveRetry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiScreen.h"

namespace app {

void ConfigureEngine(const Options& options, bool headless) {
  engine::SetContentDirectory(options.contentDir.empty() ? CITYPATROL_CONTENT_DIR : options.contentDir);
  engine::SetDataDirectory(options.dataDir);
  engine::Prefs::Close();
  engine::Application::Reset();
  engine::Application::SetHeadless(headless);
  engine::Application::SetDevelopmentMode(options.editor);
  engine::Random::Seed(options.seed);
  game::TrafficSetting::SetForRun(game::TrafficSetting::Parse(options.traffic));
  // the web links of the menus and the pause panel live in content/config/links.json
  game::Constants::LoadLinks();
}

bool StartFirstScene(engine::World& world, const Options& options) {
  // before any scene can switch the log off: a second process on the data folder says so
  engine::HoldDataDirectory();
  world.Service<engine::SaveRetry>();
  // the screen the UI lays out on: the window's, which follows the drawable, or --size's
  world.Service<engine::UiScreen>().SetPixels(
      {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
  auto& loader = world.Service<engine::SceneLoader>();
  std::string scene = options.scene;
  if (scene.empty()) {
    if (loader.BuildList().empty()) {
      engine::Log::Alert("content/build.json lists no scene to start with");
      return false;
    }
    scene = loader.BuildList().front();
  }
  loader.Load(scene);
  // the first frame activates it; a simulated clock moves on by one frame time first
  if (auto* clock = dynamic_cast<engine::SimulatedClock*>(&world.GetClock())) clock->Advance(options.frameSeconds);
  world.RunFrame();
  if (engine::Scenes::Active().name == scene) return true;
  engine::Log::Alert("cannot start the scene \"" + scene + "\"");
  return false;
}

bool FinishSaves(engine::World& world) {
  engine::EventStore* events = world.FindService<engine::EventStore>();
  const bool eventsSaved = !events || events->Finish();
  return engine::Prefs::Close() == 0 && eventsSaved;
}

}  // namespace app
