/*
 * Runs the traffic button through its round of off, light and busy, checking the label and the
 * stored preference together. Each case clears the preferences, stores its own word if it has one,
 * builds a new button and lets a frame pass before reading the label.
 */
#include "game/traffic/TrafficChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/traffic/TrafficSetting.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/storage/Prefs.h"
#include "support/ServiceFixture.h"

namespace {

using game::TrafficChoice;

// The pause panel's traffic button: the stored choice on its label, and each click the next.
class TrafficChoiceTest : public servicetest::ServiceTest {
 protected:
  // The object stays inactive until its label is assigned, so that the choice does not become
  // active without one. Each call points text at the newest label.
  TrafficChoice& Button() {
    auto& button = world->CreateObject("Traffic");
    button.SetActive(false);
    auto& label = world->CreateObject("Label");
    label.GetTransform().SetParent(&button.GetTransform());
    text = &label.Add<engine::Text>();
    auto& choice = button.Add<TrafficChoice>();
    choice.label = text;
    button.SetActive(true);
    return choice;
  }
  engine::Text* text = nullptr;
};

TEST_F(TrafficChoiceTest, ShowsTheStoredChoiceAndEachClickStoresTheNextInTurn) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    const char* shown;
    const char* next;
    const char* shownNext;
  };
  // a desktop build: busy while nothing (or nothing it knows) is stored
  const Case cases[] = {
      {"nothing stored", std::nullopt, "TRAFFIC: BUSY", "off", "TRAFFIC: OFF"},
      {"off", "off", "TRAFFIC: OFF", "light", "TRAFFIC: LIGHT"},
      {"light", "light", "TRAFFIC: LIGHT", "busy", "TRAFFIC: BUSY"},
      {"busy turns round", "busy", "TRAFFIC: BUSY", "off", "TRAFFIC: OFF"},
      {"a word it does not know", "jammed", "TRAFFIC: BUSY", "off", "TRAFFIC: OFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what Next stored in the case before, so that "nothing stored" means a missing key.
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetString(game::TrafficSetting::kPrefKey, *c.stored);
    TrafficChoice& choice = Button();
    Frames(1);
    EXPECT_EQ(text->text, c.shown);
    choice.Next();
    // An unknown word counts as busy, so the click after "jammed" stores "off", just as it does
    // after "busy".
    EXPECT_EQ(engine::Prefs::GetString(game::TrafficSetting::kPrefKey), c.next);
    EXPECT_EQ(text->text, c.shownNext);
  }
}

}  // namespace
