// Fingers and the mouse on the UI: clicks, held pedals and arrows, several pointers at once,
// drags of the view, banners that take their own touches and push the UI clear of themselves,
// and a full-screen ad that takes every pointer until it is closed.
#include "platform/render/PointerInput.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/ui/ScreenInsets.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/packages/ads/AdLayout.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/AdCards.h"
#include "support/ServiceFixture.h"

namespace {

using engine::Vec2;
using render::PointerInput;

// Sends downs, moves and lifts to a PointerInput, each finger under its own id, and reads the
// outcome from click counters, the pedal, the input axes and the ad network. Points are in screen
// units with y running up, and anchors are fractions of the 1920 x 1080 screen. The fixture lays
// out the common controls, and single tests add arrows, panels or ads on top. Ads need a fixed
// order: settings, key, start, some frames, then create or load, then show. The two Show helpers
// keep that order, since a step taken before the frames it needs would find nothing ready.
const Vec2 kScreen{1920.0f, 1080.0f};

// A canvas with a button on the left half and a throttle pedal at the bottom right.
class PointerInputTest : public servicetest::ServiceTest {
 protected:
  PointerInputTest() {
    auto& canvas = world->CreateObject("Canvas");
    // The canvas spans the whole screen, so the anchors of its children are fractions of the full
    // screen too.
    Place(canvas, {0, 0}, {1, 1});
    auto& button = world->CreateObject("Button");
    button.GetTransform().SetParent(&canvas.GetTransform());
    Place(button, {0, 0}, {0.5f, 1});
    // The local reference hides the member of the same name, so the member has to be reached
    // through this.
    this->button = &button.Add<engine::Button>();
    this->button->onClick.AddHandler([this] { ++clicks; });
    auto& pedal = world->CreateObject("Throttle");
    pedal.GetTransform().SetParent(&canvas.GetTransform());
    // Spans x 1536 to 1920 and y 0 to 324, which holds onPedal at (1800, 100) and leaves out
    // onButton and onNothing.
    Place(pedal, {0.8f, 0}, {1, 0.3f});
    this->pedal = &pedal.Add<packages::PedalButton>();
  }
  // Lays an object out by its anchors alone: with a size of zero nothing is added to the span
  // between them, so the rectangle is exactly that fraction of its parent area.
  static void Place(engine::SceneObject& object, Vec2 low, Vec2 high) {
    auto& rect = object.Add<engine::UiRect>();
    rect.anchorMin = low;
    rect.anchorMax = high;
    rect.size = {0, 0};
  }
  // A started network with a banner along the top of the screen.
  packages::AdNetwork& ShowTopBanner() {
    auto& network = world->Service<packages::AdNetwork>();
    auto& settings = network.Settings();
    settings.sdkKey = "key";
    settings.adUnits = {{"top", packages::AdFormat::Banner}};
    // With no start-up delay the two frames below are enough for the network to be ready to create
    // a banner.
    settings.initDelay = 0.0;
    network.SetSdkKey("key");
    network.InitializeSdk();
    Frames(2);
    network.CreateBanner("top", packages::AdPosition::TopCenter);
    network.ShowBanner("top");
    return network;
  }
  // A rewarded ad on screen (its close control is shown from the start).
  packages::AdNetwork& ShowRewardedAd() {
    auto& network = world->Service<packages::AdNetwork>();
    auto& settings = network.Settings();
    settings.sdkKey = "key";
    settings.adUnits = {{"rewarded", packages::AdFormat::Rewarded}};
    settings.initDelay = 0.0;
    // Loading takes no time either, so the ad can be shown two frames after it is asked for.
    settings.Of(packages::AdFormat::Rewarded).loadLatency = 0.0;
    // The countdown test works its numbers out from these ten seconds, so a change here changes
    // what it must expect.
    settings.Of(packages::AdFormat::Rewarded).showSeconds = 10.0;
    network.SetSdkKey("key");
    network.InitializeSdk();
    Frames(2);
    network.LoadRewardedAd("rewarded");
    Frames(2);
    network.ShowRewardedAd("rewarded");
    // An ASSERT returns without a value and so cannot stand in a function that returns a
    // reference; a failure here is recorded and the test goes on.
    EXPECT_NE(network.OnScreen(), nullptr);
    return network;
  }

  PointerInput pointers;
  engine::Button* button = nullptr;
  packages::PedalButton* pedal = nullptr;
  int clicks = 0;
  // These three points are inside the button, inside the pedal and on neither. The tests rely on
  // that, so moving a control in the constructor means checking them again.
  const Vec2 onButton{300.0f, 500.0f};
  const Vec2 onPedal{1800.0f, 100.0f};
  const Vec2 onNothing{1200.0f, 900.0f};
};

// A click needs both ends of the press on the button: coming down elsewhere and lifting over it
// counts for nothing, as does the reverse. All cases use the mouse's one id, so each lift must
// also leave it ready for the next press.
TEST_F(PointerInputTest, APressAndReleaseOverTheSameButtonClicksIt) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"tap", {300, 500}, {310, 480}, 1},
      {"slid off", {300, 500}, {1200, 900}, 0},
      {"slid on", {1200, 900}, {300, 500}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    pointers.Down(*world, PointerInput::kMouse, c.down, kScreen);
    // The exact comparison works because the cases on the button start from the same literals as
    // onButton; a case starting elsewhere on the button would wrongly expect no press.
    EXPECT_EQ(pointers.IsPressing(button->GetSceneObject()), c.down == onButton);
    pointers.Up(*world, PointerInput::kMouse, c.up, kScreen);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(pointers.IsPressing(button->GetSceneObject()));
  }
}

// The hold belongs to the fingers that came down on the pedal, not to the last event. A tap
// elsewhere leaves it alone, and with fingers 1 and 3 both on it, only the second lift lets it go.
TEST_F(PointerInputTest, APedalIsHeldWhileItsFingerIsDownWhateverOtherFingersDo) {
  pointers.Down(*world, 1, onPedal, kScreen);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Down(*world, 3, onPedal, kScreen);
  // The lift is at a point off the pedal, so the release has to be found from the finger's id and
  // not from where it ends.
  pointers.Up(*world, 1, onNothing, kScreen);  // the first finger slid off and lifted
  EXPECT_TRUE(pedal->IsPressed()) << "another finger is still on it";
  pointers.Up(*world, 3, onPedal, kScreen);
  EXPECT_FALSE(pedal->IsPressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, LosingFocusLiftsEveryPointerWithoutClicking) {
  pointers.Down(*world, 1, onPedal, kScreen);
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.CancelAll();
  EXPECT_FALSE(pedal->IsPressed());
  // A lift can still arrive for a pointer that was cancelled. It is over the button where that
  // pointer came down, yet the press is gone, so there is nothing to click.
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, AButtonOrPedalDestroyedWhileHeldIsForgotten) {
  pointers.Down(*world, 1, onPedal, kScreen);
  pointers.Down(*world, 2, onButton, kScreen);
  world->QueueDestroy(pedal->GetSceneObject());
  world->QueueDestroy(button->GetSceneObject());
  // Destruction is only queued above and happens in this frame. From here on the fixture's pedal
  // and button pointers must not be followed, which is why just the click count is checked.
  Frames(1);
  pointers.Up(*world, 1, onPedal, kScreen);
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0);
}

TEST_F(PointerInputTest, AFullScreenAdTakesThePointersAndItsCloseControlClosesIt) {
  packages::AdNetwork& network = ShowRewardedAd();
  // This point and the pedal's are over the ad but off its close control, so the touches neither
  // reach the UI nor close the ad.
  pointers.Down(*world, 1, onButton, kScreen);
  pointers.Up(*world, 1, onButton, kScreen);
  pointers.Down(*world, 2, onPedal, kScreen);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(pedal->IsPressed());
  pointers.Up(*world, 2, onPedal, kScreen);
  EXPECT_NE(network.OnScreen(), nullptr);

  // The card is laid out for a moment on the real-time clock and for a screen size. Taking the
  // same screen as the pointer calls puts the close control where the touch will be tested.
  const auto card = render::FullScreenCard(network, world->Time().realSinceStart, kScreen);
  ASSERT_TRUE(card);
  const Vec2 close = card->close.min + card->close.size * 0.5f;
  pointers.Down(*world, 3, close, kScreen);
  pointers.Up(*world, 3, close, kScreen);
  EXPECT_EQ(network.OnScreen(), nullptr);
  // The record of the closing is looked for only after a frame has run. Far less than the ad's ten
  // seconds has passed by then, hence watchedToEnd is false.
  Frames(1);
  EXPECT_EQ(Records("ad", {{"op", "closed"}, {"watchedToEnd", false}}).size(), 1u) << "closing early forfeits the reward";
}

TEST_F(PointerInputTest, FingersStillDownWhenTheAdGoesHoldWhatIsUnderThemNow) {
  // left stopped with a finger on GO: it came down on the ad, or on the pedal while hidden
  pointers.Down(*world, 1, onPedal, kScreen);
  pedal->GetSceneObject().SetActive(false);  // a panel hid the controls: the pedal let go
  pedal->GetSceneObject().SetActive(true);
  // Showing the control again does not bring the hold back by itself, although finger 1 has not
  // moved; that takes the fresh reading further down.
  EXPECT_FALSE(pedal->IsPressed());
  packages::AdNetwork& network = ShowRewardedAd();
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.Down(*world, 3, onNothing, kScreen);
  // Move is given neither the world nor the screen, so this only changes where finger 3 is. What
  // lies under it is settled by ReadAfresh.
  pointers.Move(3, onPedal);
  network.CloseAd();
  // After this, fingers 1 and 3 both hold the pedal and finger 2 rests on the button without a
  // press that could become a click. The pedal therefore needs two lifts before it is free.
  pointers.ReadAfresh(*world, kScreen);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0) << "a finger that stayed down is no tap";
  pointers.Up(*world, 1, onPedal, kScreen);
  EXPECT_TRUE(pedal->IsPressed()) << "the finger that slid onto it holds it";
  pointers.Up(*world, 3, onPedal, kScreen);
  EXPECT_FALSE(pedal->IsPressed());
}

TEST_F(PointerInputTest, LettingGoOfOneArrowGivesTheAxisToTheOtherStillHeld) {
  // Makes an arrow a tenth of the screen wide, from y 540 to 648. The left one runs from x 960 to
  // 1152 and the right one from 1152 to 1344, so they touch without overlapping. The axis name is
  // left at its default, which the checks read as Horizontal.
  auto makeArrow = [&](const char* name, float low, float value) {
    auto& object = world->CreateObject(name);
    Place(object, {low, 0.5f}, {low + 0.1f, 0.6f});
    auto& arrow = object.Add<packages::OnScreenAxis>();
    arrow.value = value;
  };
  makeArrow("Left", 0.5f, -1.0f);
  makeArrow("Right", 0.6f, 1.0f);
  const Vec2 onLeft{1050.0f, 600.0f}, onRight{1250.0f, 600.0f};
  pointers.Down(*world, 1, onRight, kScreen);
  pointers.Down(*world, 2, onLeft, kScreen);
  // The later press wins outright: the axis reads -1, not the 0 that adding both arrows would
  // give.
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), -1.0f);
  pointers.Up(*world, 2, onLeft, kScreen);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
  pointers.Up(*world, 1, onRight, kScreen);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(PointerInputTest, CardsCountDownAndOfferCloseAsEachFormatAllows) {
  packages::AdNetwork& network = ShowRewardedAd();
  // No frame runs between showing the ad and this reading, so it is the moment the ad appeared and
  // the offsets below count from there.
  const double start = world->Time().realSinceStart;
  auto card = render::FullScreenCard(network, start + 4.2, kScreen);
  ASSERT_TRUE(card);
  // 4.2 s into a 10 s ad leaves 5.8 s, shown as 6, and 4.2 / 10 gives the progress of 0.42.
  EXPECT_EQ(card->countdown, "Reward in 6 s");
  EXPECT_NEAR(card->progress, 0.42f, 0.01f);
  EXPECT_TRUE(card->closeShown);
  EXPECT_NE(card->closeLabel.find("no reward"), std::string::npos);
  // The far corner is tested one unit inwards, so the result does not hang on whether Contains
  // counts a point lying exactly on the edge.
  EXPECT_TRUE(card->card.Contains(card->close.min) && card->card.Contains(card->close.Max() - Vec2{1.0f}));

  // The rewarded ad has to go first, so that the card asked for below is the interstitial's.
  network.CloseAd();
  auto& settings = network.Settings();
  settings.adUnits["inter"] = packages::AdFormat::Interstitial;
  settings.Of(packages::AdFormat::Interstitial).loadLatency = 0.0;
  network.LoadInterstitial("inter");
  Frames(2);
  network.ShowInterstitial("inter");
  const double shown = world->Time().realSinceStart;
  // An interstitial holds its close control back for kCloseDelaySeconds, unlike the rewarded ad
  // above. The card depends on the time passed in, so both sides of the limit are checked without
  // waiting.
  EXPECT_FALSE(render::FullScreenCard(network, shown + render::kCloseDelaySeconds - 0.5, kScreen)->closeShown);
  EXPECT_TRUE(render::FullScreenCard(network, shown + render::kCloseDelaySeconds + 0.1, kScreen)->closeShown);
}

TEST_F(PointerInputTest, BannersSitAtTheirPositions) {
  auto& network = world->Service<packages::AdNetwork>();
  auto& settings = network.Settings();
  settings.sdkKey = "key";
  settings.adUnits = {{"top", packages::AdFormat::Banner}, {"mrec", packages::AdFormat::MRec}};
  settings.initDelay = 0.0;
  network.SetSdkKey("key");
  network.InitializeSdk();
  Frames(2);
  network.CreateBanner("top", packages::AdPosition::TopCenter);
  network.CreateMRec("mrec", packages::AdPosition::BottomRight);
  EXPECT_TRUE(packages::AdStrips(network, kScreen).empty()) << "created, not shown";
  network.ShowBanner("top");
  network.ShowMRec("mrec");
  const auto strips = packages::AdStrips(network, kScreen);
  ASSERT_EQ(strips.size(), 2u);
  for (const auto& strip : strips) {
    // Only the banner is as wide as the screen, so the width tells the two strips apart whatever
    // order they come in. With y running up, the top edge is Max().y and the bottom is zero.
    if (strip.rect.size.x == kScreen.x) {
      EXPECT_FLOAT_EQ(strip.rect.Max().y, kScreen.y);
    } else {
      EXPECT_FLOAT_EQ(strip.rect.Max().x, kScreen.x);
      EXPECT_FLOAT_EQ(strip.rect.min.y, 0.0f);
    }
  }
}

TEST_F(PointerInputTest, ABannerTakesItsOwnTouchesAndTheUiMovesClearOfIt) {
  // a pause button in the top right corner, where a top banner goes
  auto& pause = world->CreateObject("Pause");
  auto& rect = pause.Add<engine::UiRect>();
  // Both anchors are on the corner, so the size alone makes the rectangle. The offset counts from
  // (1920, 1080) and puts the button around (1850, 1020).
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.size = {100, 100};
  rect.offset = {-70, -60};
  int pauses = 0;
  pause.Add<engine::Button>().onClick.AddHandler([&] { ++pauses; });
  const Vec2 underBanner{1850.0f, 1040.0f};
  // Pressing here first proves that the point does hit the pause button, so the missing click
  // later can only come from the banner.
  pointers.Down(*world, 1, underBanner, kScreen);
  pointers.Up(*world, 1, underBanner, kScreen);
  EXPECT_EQ(pauses, 1) << "no banner yet";

  packages::AdNetwork& network = ShowTopBanner();
  const engine::Rect safe = packages::SafeArea(*world, kScreen);
  EXPECT_EQ(safe.min, Vec2(0.0f, 0.0f));
  EXPECT_LT(safe.Max().y, kScreen.y);
  EXPECT_TRUE(packages::OnAdStrip(&network, underBanner, kScreen));
  pointers.Down(*world, 1, underBanner, kScreen);
  pointers.Up(*world, 1, underBanner, kScreen);
  EXPECT_EQ(pauses, 1) << "the banner took the touch";
  EXPECT_FALSE(pointers.IsDragging(1));

  // the button now hangs below the banner, and is pressed there
  const engine::Rect moved = rect.GetScreenRect(kScreen, safe);
  EXPECT_LE(moved.Max().y, safe.Max().y);
  const Vec2 onMoved = moved.min + moved.size * 0.5f;
  pointers.Down(*world, 2, onMoved, kScreen);
  pointers.Up(*world, 2, onMoved, kScreen);
  EXPECT_EQ(pauses, 2);

  network.HideBanner("top");
  EXPECT_EQ(packages::SafeArea(*world, kScreen).size, kScreen) << "a hidden banner gives the screen back";
}

TEST_F(PointerInputTest, TheScreensInsetsKeepTheUiAndItsTouchesClearOfANotchAndTheCorners) {
  // Insets are global to the process. The destructor puts them back even when an ASSERT leaves the
  // test early, so later tests get the full screen.
  struct Reset {
    ~Reset() { engine::Screen::SetInsets({}); }
  } reset;
  // a notch on the left, rounded corners on the right and a home bar along the bottom
  engine::Screen::SetInsets({0.05f, 0.025f, 0.0f, 0.02f});
  packages::AdNetwork& network = ShowTopBanner();
  const engine::Rect safe = packages::SafeArea(*world, kScreen);
  EXPECT_FLOAT_EQ(safe.min.x, 96.0f);
  EXPECT_FLOAT_EQ(safe.min.y, 21.6f);
  EXPECT_FLOAT_EQ(safe.Max().x, 1872.0f);
  EXPECT_LT(safe.Max().y, kScreen.y) << "and the banner still pushes the UI down";
  const auto strips = packages::AdStrips(network, kScreen);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_FLOAT_EQ(strips[0].rect.min.x, 96.0f) << "the banner keeps clear of the notch too";
  EXPECT_FLOAT_EQ(strips[0].rect.Max().x, 1872.0f);

  // x 50 would be on the button if it still began at the screen's edge, but its left side is now
  // at 96.
  const Vec2 besideTheNotch{50.0f, 500.0f};
  pointers.Down(*world, 1, besideTheNotch, kScreen);
  pointers.Up(*world, 1, besideTheNotch, kScreen);
  EXPECT_EQ(clicks, 0) << "the button starts right of the notch";
  pointers.Down(*world, 1, onButton, kScreen);
  pointers.Up(*world, 1, onButton, kScreen);
  EXPECT_EQ(clicks, 1);

  // what a platform might report that is no inset
  engine::Screen::SetInsets({std::nanf(""), 2.0f, -1.0f, 0.0f});
  const engine::ScreenInsets clamped = engine::Screen::Insets();
  EXPECT_EQ(clamped.left, 0.0f);
  EXPECT_EQ(clamped.right, 0.45f);
  EXPECT_EQ(clamped.top, 0.0f);
}

TEST_F(PointerInputTest, FingersHoldArrowsAndPedalsTogetherAndAFreeFingerDragsTheView) {
  auto& left = world->CreateObject("Left");
  Place(left, {0.5f, 0}, {0.6f, 0.3f});
  auto& arrow = left.Add<packages::OnScreenAxis>();
  arrow.axis = "Horizontal";
  arrow.value = -1.0f;
  // The two components share one object, so a finger on it must set the axis and also count as
  // pressing for drawing.
  left.Add<engine::Button>();  // drawn as a button, held as an arrow
  const Vec2 onArrow{1050.0f, 100.0f};

  pointers.Down(*world, 1, onArrow, kScreen);
  pointers.Down(*world, 2, onPedal, kScreen);
  pointers.Down(*world, 3, onNothing, kScreen);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(pointers.IsPressing(left)) << "the arrow is drawn pressed";
  EXPECT_TRUE(pedal->IsPressed());
  EXPECT_FALSE(pointers.IsDragging(1));
  EXPECT_FALSE(pointers.IsDragging(2));
  // Only the finger that came down on no control drags; the other two are taken by what they hold.
  EXPECT_TRUE(pointers.IsDragging(3));
  pointers.Up(*world, 1, onArrow, kScreen);
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Up(*world, 2, onPedal, kScreen);
  pointers.Up(*world, 3, onNothing, kScreen);
  EXPECT_FALSE(pedal->IsPressed());
  EXPECT_FALSE(pointers.IsDragging(3));
}

TEST_F(PointerInputTest, APanelWithAButtonOfItsOwnKeepsTheControlsUnderItFromBeingPressed) {
  // The panel covers the whole screen, so both points used below land on its button and neither
  // reaches the canvas.
  auto& panel = world->CreateObject("Panel");
  Place(panel, {0, 0}, {1, 1});
  int panelClicks = 0;
  panel.Add<engine::Button>().onClick.AddHandler([&] { ++panelClicks; });
  pointers.Down(*world, 1, onPedal, kScreen);
  EXPECT_FALSE(pedal->IsPressed());
  pointers.Up(*world, 1, onPedal, kScreen);
  pointers.Down(*world, 2, onButton, kScreen);
  pointers.Up(*world, 2, onButton, kScreen);
  EXPECT_EQ(clicks, 0);
  // Each of the two taps over the covered controls was a full click on the panel.
  EXPECT_EQ(panelClicks, 2);
  // An inactive panel no longer stops touches, so the same point reaches the pedal again.
  panel.SetActive(false);
  pointers.Down(*world, 3, onPedal, kScreen);
  EXPECT_TRUE(pedal->IsPressed());
  pointers.Up(*world, 3, onPedal, kScreen);
}

}  // namespace
