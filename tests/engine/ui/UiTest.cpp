/*
 * Covers the UI pieces without drawing: rectangles worked out from anchors, button clicks and hit
 * tests, values read from content, and the order of the UI roots. Layout tests build small trees
 * with Element and compare rectangles in pixels on an 800x600 screen, with y growing upwards.
 * Content tests go through the registered field tables, as scene loading does, and collect
 * problems in the fixture's report. Where a test needs the engine to settle, it steps a frame of
 * the fixture's world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiOrder.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiText.h"

using namespace engine;

namespace {

class UiTest : public enginetest::WorldTest {
 protected:
  static constexpr Vec2 kScreen{800.0f, 600.0f};

  // Reads one content field into a component the way a scene file would.
  void ReadField(Component& component, const char* field, const Json& value) {
    const FieldInfo* info = component.Type()->FindField(field);
    // A failed assertion leaves this helper but not the test that called it; it guards the use of
    // info just below.
    ASSERT_NE(info, nullptr) << component.TypeName() << "." << field;
    FieldReader reader(report, "scenes/test.json");
    info->read(&component, value, reader);
  }

  // Sets the parent before the UiRect is added and leaves the pivot at its default, which the
  // expected numbers show to be the centre. Tests that need another pivot set it on the returned
  // reference.
  UiRect& Element(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                         Vec2 position = {0.0f, 0.0f}) {
    SceneObject& object = SceneObject::Create(name);
    if (parent) object.GetTransform().SetParent(parent, false);
    auto& rect = object.Add<UiRect>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.size = size;
    rect.offset = position;
    return rect;
  }

  ContentReport report;
};

// Looks types and fields up by the strings that content uses, so renaming one in the registry
// without changing the content shows up here.
TEST_F(UiTest, ContentNamesTheFieldsAsTheGameDoes) {
  const std::vector<std::pair<const char*, std::vector<const char*>>> types = {
      {"UiRect", {"anchorMin", "anchorMax", "pivot", "offset", "size"}},
      {"Text", {"text", "fontSize", "color", "alignment", "font"}},
      {"Image", {"color", "sprite", "filled", "fillShape", "fillStart", "fillClockwise", "fillAmount"}},
      {"Button", {"interactable", "onClick"}},
      {"Outline", {"color", "distance"}},
  };
  for (const auto& [type, fields] : types) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    ASSERT_NE(info, nullptr) << type;
    for (const char* field : fields) EXPECT_NE(info->FindField(field), nullptr) << type << "." << field;
  }
}

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotAndParents) {
  auto& canvas = Element("Canvas", nullptr, {0, 0}, {1, 1}, {0, 0});
  // The anchor point is the screen's centre (400, 300); the offset moves it to (410, 280), and
  // half the size taken off gives a lower left corner of (310, 230).
  auto& panel = Element("Panel", &canvas.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, -20});
  // With the anchors apart, size is added to the span between them: the panel is 200 wide, so -20
  // gives 180. Vertically the anchors meet, so 10 is the plain height.
  auto& bar = Element("Bar", &panel.GetTransform(), {0, 0}, {1, 0}, {-20, 10});
  bar.pivot = {0.5f, 0.0f};
  // Anchor and pivot are both the top right corner, so the rectangle ends at the panel's (510,
  // 330) and starts 40 lower on each axis, at (470, 290).
  auto& corner = Element("Corner", &panel.GetTransform(), {1, 1}, {1, 1}, {40, 40});
  corner.pivot = {1.0f, 1.0f};

  struct Case {
    const UiRect* element;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {&canvas, {{0, 0}, {800, 600}}},
      {&panel, {{310, 230}, {200, 100}}},  // centred, moved by the anchored position
      {&bar, {{320, 230}, {180, 10}}},     // stretched along the bottom, 10 in from each side
      {&corner, {{470, 290}, {40, 40}}},   // tucked into the top right corner
  };
  for (const Case& c : cases) {
    const Rect rect = c.element->GetScreenRect(kScreen);
    SCOPED_TRACE(c.element->GetSceneObject().GetName());
    EXPECT_EQ(rect.min, c.expected.min);
    EXPECT_EQ(rect.size, c.expected.size);
  }
  // The lower left corner belongs to the rectangle and the upper right one does not, so neighbours
  // that share an edge do not both claim a point on it.
  EXPECT_TRUE(panel.GetScreenRect(kScreen).Contains({310, 230}));
  EXPECT_FALSE(panel.GetScreenRect(kScreen).Contains({510, 330}));
}

TEST_F(UiTest, RootsLayOutInTheSafeAreaUnlessTheyAskForTheWholeScreen) {
  // a 100-pixel banner along the top of an 800x600 screen
  const Rect safe{{0, 0}, {800, 500}};
  auto& canvas = Element("Canvas", nullptr, {0, 0}, {1, 1}, {0, 0});
  // The safe area's top edge is at 500, so the offset of -40 puts the centre at 460 and the
  // 60-pixel height starts at 430.
  auto& timer = Element("Timer", &canvas.GetTransform(), {0.5f, 1}, {0.5f, 1}, {200, 60}, {0, -40});
  auto& strip = Element("Strip", nullptr, {0, 1}, {1, 1}, {0, 120}, {0, -60});
  // This flag passes down to children: the strip hangs from 600, has its centre at 540, and covers
  // 480 to 600, and its stretched label gets the same rectangle.
  strip.ignoreSafeArea = true;
  auto& stripLabel = Element("Label", &strip.GetTransform(), {0, 0}, {1, 1}, {0, 0});
  auto& backdrop = Element("Backdrop", nullptr, {0, 0}, {1, 1}, {0, 0});
  // Unlike ignoreSafeArea, this one stops at the element itself. The dialog is centred in the
  // 500-pixel safe height, at 250, so it starts at 200 and not at 250.
  backdrop.fillsScreen = true;
  auto& dialog = Element("Dialog", &backdrop.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});

  struct Case {
    const UiRect* element;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {&canvas, {{0, 0}, {800, 500}}},
      {&timer, {{300, 430}, {200, 60}}},  // hangs from the banner's lower edge, not the screen's top
      {&strip, {{0, 480}, {800, 120}}},
      {&stripLabel, {{0, 480}, {800, 120}}},  // children of a whole-screen element follow it
      {&backdrop, {{0, 0}, {800, 600}}},      // a modal's backdrop dims the whole screen ...
      {&dialog, {{300, 200}, {200, 100}}},    // ... while its dialog keeps to the safe area
  };
  for (const Case& c : cases) {
    const Rect rect = c.element->GetScreenRect(kScreen, safe);
    SCOPED_TRACE(c.element->GetSceneObject().GetName());
    EXPECT_EQ(rect.min, c.expected.min);
    EXPECT_EQ(rect.size, c.expected.size);
  }
  auto& button = timer.GetSceneObject().Add<Button>();
  // Hit testing has to be given the same safe area as the layout, or clicks would land beside what
  // is seen.
  EXPECT_EQ(FindButtonAt(world, {400, 460}, kScreen, safe), &button);
  EXPECT_EQ(FindButtonAt(world, {400, 560}, kScreen, safe), nullptr) << "where the timer would be without a banner";
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableEnabledAndActive) {
  struct Case {
    const char* name;
    bool interactable;
    bool enabled;
    bool active;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"usable", true, true, true, 1},
      {"not interactable", false, true, true, 0},
      {"disabled", true, false, true, 0},
      {"inactive object", true, true, false, 0},
  };
  for (const Case& c : cases) {
    auto& button = SceneObject::Create(c.name).Add<Button>();
    int clicks = 0;
    // The handler holds a reference to this iteration's counter, so the button must not be clicked
    // after the iteration ends.
    button.onClick.AddHandler([&clicks] { ++clicks; });
    button.interactable = c.interactable;
    button.SetEnabled(c.enabled);
    button.GetSceneObject().SetActive(c.active);
    button.Click();
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(UiTest, HitTestFindsTheTopmostEnabledButton) {
  auto& canvas = Element("Canvas", nullptr, {0, 0}, {1, 1}, {0, 0});
  auto& back = Element("Back", &canvas.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  // Front covers 350 to 450 across and lies inside Back, which covers 250 to 550. The point (400,
  // 300) is therefore in both and (270, 300) in Back alone.
  auto& front = Element("Front", &canvas.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  auto& hidden = Element("Hidden", &canvas.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
  auto& backButton = back.GetSceneObject().Add<Button>();
  auto& frontButton = front.GetSceneObject().Add<Button>();
  hidden.GetSceneObject().Add<Button>();
  hidden.GetSceneObject().SetActive(false);

  EXPECT_EQ(FindButtonAt(world, {400, 300}, kScreen), &frontButton);  // drawn last, inactive one skipped
  EXPECT_EQ(FindButtonAt(world, {270, 300}, kScreen), &backButton);
  EXPECT_EQ(FindButtonAt(world, {10, 10}, kScreen), nullptr);
  // A disabled button does not swallow the click; the one beneath it gets it.
  frontButton.SetEnabled(false);
  EXPECT_EQ(FindButtonAt(world, {400, 300}, kScreen), &backButton);
}

TEST_F(UiTest, FillAmountStaysBetweenZeroAndOne) {
  struct Case {
    float set;
    float read;
  };
  // NaN compares false with every number, so a clamp made of plain comparisons could let it
  // through; it has to read back as 0.
  const std::vector<Case> cases = {
      {0.3f, 0.3f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f}};
  auto& image = SceneObject::Create("Fill").Add<Image>();
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.GetFillAmount(), c.read) << c.set;
  }
  // Content passes through the same limit as the setter, and a value out of range is corrected
  // without being reported as a problem.
  ReadField(image, "fillAmount", 2.5);
  EXPECT_EQ(image.GetFillAmount(), 1.0f);
  EXPECT_TRUE(report.Ok());
}

TEST_F(UiTest, TextAndOutlineTakeTheirValuesFromContent) {
  SceneObject& label = SceneObject::Create("Label");
  auto& text = label.Add<Text>();
  auto& outline = label.Add<Outline>();
  ReadField(text, "text", "Select");
  ReadField(text, "alignment", 4);
  ReadField(text, "font", "fonts/DejaVuSans.ttf");
  ReadField(outline, "color", Json::array({1, 0, 0, 1}));
  EXPECT_TRUE(report.Ok());
  EXPECT_EQ(text.GetText(), "Select");
  EXPECT_EQ(text.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(text.font.path, "fonts/DejaVuSans.ttf");
  EXPECT_EQ(outline.color, Color(1, 0, 0, 1));

  // the loader checks asset paths; one that names nothing is a content problem
  FieldReader reader(report, "scenes/test.json");
  reader.assetExists = [](std::string_view) { return false; };
  // A refused path is reported once and the field keeps its former value, so the font set above is
  // still there afterwards.
  text.Type()->FindField("font")->read(&text, "fonts/Missing.ttf", reader);
  ASSERT_EQ(report.Problems().size(), 1u);
  EXPECT_NE(report.Problems()[0].reason.find("fonts/Missing.ttf"), std::string::npos);
  EXPECT_EQ(text.font.path, "fonts/DejaVuSans.ttf");
}

// The UI nested in the city's objects, the scenes as they stack, the staged and the switched
// off UI: the UI roots come as a walk of every object would meet them.
TEST_F(UiTest, UiRootsComeInTheOrderAWalkOfEveryObjectMeetsThem) {
  // Objects made without a UiRect stand for plain scene objects. A UI element below one of them is
  // still a root, while one below another UI element is not.
  auto make = [](const char* name, SceneObject* parent, bool ui) -> SceneObject& {
    SceneObject& object = SceneObject::Create(name);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    if (ui) object.Add<UiRect>();
    return object;
  };
  SceneObject& notice = make("Notice", nullptr, true);
  // Notice is made first yet expected last: once kept across scenes, it no longer comes before the
  // level's objects.
  KeepAcrossScenes(notice);
  world.SetActiveScene(world.CreateScene("Level", 1));
  SceneObject& city = make("City", nullptr, false);
  make("Sign", &make("Block", &city, false), true);
  SceneObject& canvas = make("Canvas", nullptr, true);
  // Panel and Button hang below Canvas, which is already a root, so neither may appear in the
  // list.
  make("Button", &make("Panel", &canvas, true), true);
  make("Hidden", nullptr, true).SetActive(false);
  make("Late Sign", &city, true);  // made after the canvas, met before it
  // The staged copy must not be listed, so Canvas is expected a single time.
  world.CopyToStaging(canvas);
  Frames(1);
  std::vector<std::string> names;
  for (const SceneObject* root : UiRootsInDrawOrder(world)) names.push_back(root->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Sign", "Late Sign", "Canvas", "Notice"}));
}

}  // namespace
