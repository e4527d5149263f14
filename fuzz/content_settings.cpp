// Arbitrary bytes as one of the files the game reads at start: the build list, the ad network,
// analytics and link settings, and the remote values in the data folder. The first byte picks
// the file; each is read by the code that reads it in the game.
#include "FuzzFiles.h"
#include "game/core/Constants.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/World.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/packages/analytics/EventAnalytics.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path content = fuzz::MirrorContent("settings", {"config"});
  if (size == 0) return 0;
  const std::string_view bytes = fuzz::Bytes(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0: {
      fuzz::Replace(content / "build.json", bytes);
      engine::World world;
      engine::Scenes::Load(0);
      world.Step(1.0 / 60);
      break;
    }
    case 1:
      fuzz::Replace(content / "config" / "ads.json", bytes);
      packages::LoadAdNetworkSettings();
      break;
    case 2: {
      fuzz::Replace(content / "config" / "analytics.json", bytes);
      engine::World world;
      world.Service<packages::EventAnalyticsService>();
      break;
    }
    case 3:
      fuzz::Replace(content / "config" / "links.json", bytes);
      game::Constants::LoadLinks();
      break;
    case 4: {
      fuzz::WriteFile(engine::DataDirectory() / packages::RemoteAnalyticsService::kRemoteConfigFile, bytes);
      engine::World world;
      world.Service<packages::RemoteAnalyticsService>().Initialize();
      world.Step(1.0 / 60);
      break;
    }
  }
  // the game's own files again for the next input
  std::filesystem::remove(content / "build.json");
  std::filesystem::create_symlink(std::filesystem::path(CITYPATROL_CONTENT_DIR) / "build.json", content / "build.json");
  for (const char* name : {"ads.json", "analytics.json", "links.json"}) {
    std::filesystem::remove(content / "config" / name);
    std::filesystem::create_symlink(std::filesystem::path(CITYPATROL_CONTENT_DIR) / "config" / name, content / "config" / name);
  }
  return 0;
}
