#include <gtest/gtest.h>

#include <string>

#include "game/frontend/Loading.h"
#include "game/frontend/SplashScreen.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/ui/UiImage.h"
#include "support/ServiceFixture.h"

using namespace engine;

namespace {

class LoadingBarsTest : public servicetest::ServiceTest {
 protected:
  /// The root `root` of the game's own scene file `scene`, loaded into a scene of its own.
  SceneObject* LoadRoot(const std::string& scene, const std::string& root) {
    ContentReport report;
    const SceneId id = world->CreateScene(scene, -1);
    world->SetActiveScene(id);
    EXPECT_TRUE(LoadSceneFile(ContentDirectory() / "scenes" / (scene + ".json"), id, report));
    return world->FindByPath(id, root);
  }
};

// The bars the splash and the loading scene fill as a load goes on show only their fill
// amount: an image that is not marked filled is drawn whole, a full bar at 0%.
TEST_F(LoadingBarsTest, TheLoadingBarsOfTheGameShowOnlyTheirFill) {
  SceneObject* loading = LoadRoot("Loading", "Loading");
  ASSERT_NE(loading, nullptr);
  const Image* loadingBar = loading->Get<game::Loading>()->LoadingBarFG.Get();
  ASSERT_NE(loadingBar, nullptr);
  EXPECT_TRUE(loadingBar->filled);

  SceneObject* splash = LoadRoot("Splash", "Splash");
  ASSERT_NE(splash, nullptr);
  const Image* splashBar = splash->Get<game::SplashScreen>()->LoadingBarOnce.Get();
  ASSERT_NE(splashBar, nullptr);
  EXPECT_TRUE(splashBar->filled);
}

}  // namespace
