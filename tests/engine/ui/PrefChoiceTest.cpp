/*
 * Builds a settings button in a running world, gives the preference store a known state, and
 * checks that label and store agree after one frame and again after a click. The helper leaves the
 * label in text, where the checks read it, and the base fixture collects the error lines.
 */
#include "platform/engine/ui/PrefChoice.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/storage/Prefs.h"
#include "support/ServiceFixture.h"

namespace {

using engine::PrefChoice;

// A graphics button: its choice and its label.
class PrefChoiceTest : public servicetest::ServiceTest {
 protected:
  // Made switched off and switched on once filled in, as a scene file makes it.
  PrefChoice& Button(void (*change)(PrefChoice&) = nullptr) {
    auto& button = world->CreateObject("Graphics");
    button.SetActive(false);
    auto& label = world->CreateObject("Label");
    label.GetTransform().SetParent(&button.GetTransform());
    text = &label.Add<engine::Text>();
    auto& choice = button.Add<PrefChoice>();
    choice.key = "Render Quality";
    choice.values = {0, 1, 9};
    choice.labels = {"GRAPHICS: AUTO", "GRAPHICS: SHARP", "GRAPHICS: FAST"};
    choice.label = text;
    // The hook runs after the defaults are filled in and before activation, so a test's altered
    // setup is what the component sees when it comes alive.
    if (change) change(choice);
    button.SetActive(true);
    return choice;
  }
  engine::Text* text = nullptr;
};

TEST_F(PrefChoiceTest, ShowsTheStoredValueAndEachClickStoresTheNextInTurn) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    const char* shown;
    int next;
    const char* shownNext;
  };
  // A click moves by place in the list, not by adding one: stored 1 is the second value, so the
  // next is 9. A stored 5 matches no entry and counts as the first, so the next is 1.
  const Case cases[] = {
      {"nothing stored", std::nullopt, "GRAPHICS: AUTO", 1, "GRAPHICS: SHARP"},
      {"the middle", 1, "GRAPHICS: SHARP", 9, "GRAPHICS: FAST"},
      {"the last turns round", 9, "GRAPHICS: FAST", 0, "GRAPHICS: AUTO"},
      {"a value it does not offer", 5, "GRAPHICS: AUTO", 1, "GRAPHICS: SHARP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetInt("Render Quality", *c.stored);
    PrefChoice& choice = Button();
    Frames(1);
    EXPECT_EQ(text->text, c.shown);
    choice.Next();
    // The fallback -1 is not an offered value, so a click that stored nothing cannot pass for one
    // that stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("Render Quality", -1), c.next);
    EXPECT_EQ(text->text, c.shownNext);
    // Destruction is queued, so a frame has to run before the next case builds its own button.
    world->QueueDestroy(choice.GetSceneObject());
    Frames(1);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefChoiceTest, AChoiceWithoutALabelForEachValueSaysSoAndStoresNothing) {
  PrefChoice& choice = Button([](PrefChoice& c) { c.labels.pop_back(); });
  Frames(1);
  choice.Next();
  EXPECT_FALSE(engine::Prefs::HasKey("Render Quality"));
  ASSERT_EQ(errors.size(), 2u) << "once shown, once clicked";
  EXPECT_NE(errors[0].find("one label for each of its values"), std::string::npos) << errors[0];
}

}  // namespace
