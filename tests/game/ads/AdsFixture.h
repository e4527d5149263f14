#pragma once
// An ad manager on a simulated network with known settings (every ad loads in 0.5 s,
// full-screen ads stay 2 s on screen), in a world with a game scene at build index 2.
#include "game/ads/AdsManagerWrapper.h"
#include "game/analytics/EventAnalytics.h"
#include "game/core/GameManager.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/ads/AdNetwork.h"
#include "support/ServiceFixture.h"

namespace gametest {

class AdsTest : public servicetest::ServiceTest {
 protected:
  AdsTest() : network(world->Service<packages::AdNetwork>()) {
    packages::AdNetworkSettings& settings = network.Settings();
    settings = packages::AdNetworkSettings();
    settings.sdkKey = "test-key";
    settings.platformName = "Mediation";
    settings.networkName = "Test Network";
    settings.adUnits = {{"inter", packages::AdFormat::Interstitial},
                        {"rewarded", packages::AdFormat::Rewarded},
                        {"banner", packages::AdFormat::Banner},
                        {"appopen", packages::AdFormat::AppOpen},
                        {"mrec", packages::AdFormat::MRec}};
    settings.initDelay = 0.5;
    for (packages::AdFormatSettings& format : settings.formats) {
      format.loadLatency = 0.5;
      format.showSeconds = 2.0;
    }
    settings.Of(packages::AdFormat::Interstitial).revenue = 0.0125;
    game::AdsManagerWrapper::ResetClocks();
    game::AdsManagerWrapper::InterDelay = 20;
    game::EventAnalytics::analyticsInitialized = false;

    gameScene = world->CreateScene("Gameplay11", 2);
    world->SetActiveScene(gameScene);
    engine::SceneObject& object = world->CreateObject("Ads Manager");
    ads = &object.Add<game::AdsManagerWrapper>();
    ads->SdkKey = "test-key";
    ads->InterID = "inter";
    ads->RewardedID = "rewarded";
    ads->BannerID = "banner";
    ads->AppOpenID = "appopen";
    ads->RectBannerID = "mrec";
    ads->BannerBar = &Panel("Banner Bar");
    ads->NoAdsAvailablePanel = &Panel("No Ads Panel");
  }

  engine::SceneObject& Panel(const std::string& name) {
    engine::SceneObject& panel = world->CreateObject(name, engine::World::kPersistentScene);
    panel.SetActive(false);
    return panel;
  }

  /// Starts the SDK and waits until the first ads are loaded.
  void StartAds() {
    ads->initialize(true);
    Seconds(1.2);
    ASSERT_TRUE(ads->InitSucceded);
  }

  /// A game manager in `scene` with its interstitial panel shown and a coin label.
  game::GameManager& MakeGameManager(engine::SceneId scene) {
    engine::SceneObject& root = world->CreateObject("Game UI", scene);
    auto& manager = root.Add<game::GameManager>();
    engine::SceneObject& inter = world->CreateObject("Inter Panel", scene);
    engine::SceneObject& coins = world->CreateObject("Coins", scene);
    manager.interPanel = &inter;
    manager.coinText = &coins.Add<engine::Text>();
    Frames(1);  // Start registers the instance
    return manager;
  }

  /// Closes the ad on screen; the hidden notice arrives at the end of the next frame.
  void CloseAd() {
    network.CloseAd();
    Frames(1);
  }
  /// One frame that ends `seconds` of real time after `since` (UTC).
  void StepTo(double since, double seconds) { world->Step(since + seconds - engine::Time::UtcNow()); }

  bool OnScreen(packages::AdFormat format) const {
    return network.OnScreen() && network.OnScreen()->format == format;
  }
  int Count(const std::string& eventName) const {
    int count = 0;
    for (const std::string& name : EventNames()) count += name == eventName;
    return count;
  }

  packages::AdNetwork& network;
  engine::SceneId gameScene = 0;
  game::AdsManagerWrapper* ads = nullptr;
};

}  // namespace gametest
