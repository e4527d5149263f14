// The safe area the UI lays out in: the screen less the device's insets, the banners along
// its edges and the side (or band) a rectangle ad stands in, whichever leaves more room.
#include "platform/packages/ads/AdLayout.h"

#include <gtest/gtest.h>

#include "platform/engine/ui/ScreenInsets.h"
#include "support/ServiceFixture.h"

namespace packages {
namespace {

using engine::Rect;
using engine::Vec2;

class AdLayoutTest : public servicetest::ServiceTest {
 protected:
  AdLayoutTest() : network(world->Service<AdNetwork>()) {
    auto& settings = network.Settings();
    settings.sdkKey = "key";
    settings.adUnits = {{"top", AdFormat::Banner}, {"mrec", AdFormat::MRec}};
    settings.initDelay = 0.0;
    network.SetSdkKey("key");
    network.InitializeSdk();
    Frames(2);
    network.CreateBanner("top", AdPosition::TopCenter);
  }
  AdNetwork& network;
};

TEST_F(AdLayoutTest, ARectangleAdTakesTheSideOrTheBandThatLeavesMoreRoomBesideTheBannerAndInsets) {
  struct Case {
    const char* name;
    Vec2 screen;  // UI units
    AdPosition rectangle;
    bool banner;
    engine::ScreenInsets insets;  // fractions of the screen
    Rect safe;
  };
  const Case cases[] = {
      // a phone held sideways: the ad's column goes, the full height stays
      {"19.5:9, bottom right", {2119, 979}, AdPosition::BottomRight, false, {}, {{0, 0}, {1519, 979}}},
      {"19.5:9, bottom left", {2119, 979}, AdPosition::BottomLeft, false, {}, {{600, 0}, {1519, 979}}},
      {"19.5:9 under a top banner", {2119, 979}, AdPosition::BottomRight, true, {}, {{0, 0}, {1519, 879}}},
      // upright, a band of the screen's full width is more room than a sliver beside the ad
      {"upright, bottom right", {979, 2119}, AdPosition::BottomRight, false, {}, {{0, 500}, {979, 1619}}},
      {"upright, top centre", {979, 2119}, AdPosition::TopCenter, false, {}, {{0, 0}, {979, 1619}}},
      {"in the middle, nothing to cut", {1920, 1080}, AdPosition::Centered, false, {}, {{0, 0}, {1920, 1080}}},
      // a notch on the left and a home bar below come off first; the ad sits inside them
      {"insets", {2000, 1000}, AdPosition::BottomRight, false, {0.04f, 0, 0, 0.04f}, {{80, 40}, {1320, 960}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::SetInsets(c.insets);
    network.CreateMRec("mrec", c.rectangle);
    network.ShowMRec("mrec");
    if (c.banner) network.ShowBanner("top");
    else network.HideBanner("top");
    const Rect safe = SafeArea(*world, c.screen);
    EXPECT_NEAR(safe.min.x, c.safe.min.x, 0.01f);
    EXPECT_NEAR(safe.min.y, c.safe.min.y, 0.01f);
    EXPECT_NEAR(safe.size.x, c.safe.size.x, 0.01f);
    EXPECT_NEAR(safe.size.y, c.safe.size.y, 0.01f);
    // nothing laid out in the safe area is under an ad
    for (const AdStrip& strip : AdStrips(network, c.screen)) {
      const bool apart = strip.rect.Max().x <= safe.min.x || safe.Max().x <= strip.rect.min.x ||
                         strip.rect.Max().y <= safe.min.y || safe.Max().y <= strip.rect.min.y;
      EXPECT_TRUE(apart || c.rectangle == AdPosition::Centered) << strip.label;
    }
  }
  network.HideMRec("mrec");
  network.HideBanner("top");
  engine::Screen::SetInsets({});
  EXPECT_EQ(SafeArea(*world, {1920, 1080}).size, Vec2(1920, 1080)) << "hidden ads give the screen back";
}

}  // namespace
}  // namespace packages
