/*
 * Checks that a trigger which ends the level also writes its reason on the panel that this ending
 * shows. Each test builds a trigger volume carrying an ending behaviour and an EndReason, places a
 * tagged body outside it, and teleports the body in so that the physics step reports an entry. The
 * visitor's tag decides whether the ending applies, and the reason text must follow the same
 * decision.
 */
#include "game/core/EndReason.h"

#include <gtest/gtest.h>

#include "game/core/LevelStateHandler.h"
#include "game/missions/MissionsFixture.h"
#include "game/missions/QuestTriggers.h"

namespace missionstest {
namespace {

class EndReasonTest : public MissionsTest {
 protected:
  EndReasonTest() {
    // The reason line is a child named Reason on each panel. The death panel starts with a text of
    // its own, so an untouched line can be told from an overwritten one.
    deathReason = &Child(*manager->DeathPanel, "Reason").Add<engine::Text>();
    deathReason->text = "YOU WERE HIT";
    failReason = &Child(*manager->LevelFailPanel, "Reason").Add<engine::Text>();
  }
  /// A trigger with the ending behaviour that goes with `ending` and its reason.
  SceneObject& EndTrigger(game::EndingPanel ending, const char* reason) {
    SceneObject& trigger = SceneObject::Create("End Trigger");
    Trigger(trigger, {6.0f, 4.0f, 6.0f});
    // The ending behaviour and the EndReason added below must agree on the panel, so both are
    // chosen from the same argument.
    if (ending == game::EndingPanel::Death) trigger.Add<game::EnvEndCollider>();
    else trigger.Add<game::LevelStateHandler>().ActionToPerform = game::GameStateHandler::LevelFail;
    auto& why = trigger.Add<game::EndReason>();
    why.Ending = ending;
    why.Reason = reason;
    return trigger;
  }
  engine::Text* deathReason = nullptr;
  engine::Text* failReason = nullptr;
};

TEST_F(EndReasonTest, TheReasonGoesOnThePanelThatTheTriggersEndingShows) {
  struct Case {
    game::EndingPanel ending;
    const char* tag;
    const char* death;  // the death panel's reason afterwards
    const char* fail;   // the level-failed panel's reason afterwards
  };
  const Case cases[] = {
      {game::EndingPanel::Death, "PoliceHelicopter", "YOU LEFT THE CITY", ""},
      {game::EndingPanel::Death, "PoliceMan", "YOU LEFT THE CITY", ""},
      {game::EndingPanel::Death, "Untagged", "YOU WERE HIT", ""},
      {game::EndingPanel::LevelFail, "PoliceMan", "YOU WERE HIT", "YOU FELL INTO THE ROADWORKS"},
      // a vehicle does not fail the level here, so it gives no reason either
      {game::EndingPanel::LevelFail, "PoliceCar", "YOU WERE HIT", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    deathReason->text = "YOU WERE HIT";
    failReason->text.clear();
    SceneObject& trigger = EndTrigger(c.ending, c.ending == game::EndingPanel::Death ? "YOU LEFT THE CITY"
                                                                                     : "YOU FELL INTO THE ROADWORKS");
    SceneObject& body = Vehicle(c.tag, {0.0f, 0.0f, -20.0f});
    // A frame with the body still at z = -20 comes first, so that the move to the origin counts as
    // entering the volume.
    Frames(1, 0.02);
    Teleport(body, Vec3(0.0f));
    EXPECT_EQ(deathReason->text, c.death);
    EXPECT_EQ(failReason->text, c.fail);
    engine::Destroy(&body);
    engine::Destroy(&trigger);
    // Lets both destructions take effect, so the next case meets neither the old trigger nor the
    // old body.
    Frames(1, 0.02);
  }
  // Other errors are tolerated here; only one that mentions EndReason fails the test.
  for (const std::string& error : errors) EXPECT_EQ(error.find("EndReason"), std::string::npos) << error;
}

TEST_F(EndReasonTest, APanelWithoutAReasonLineIsOneErrorAndTheEndingStillHappens) {
  // From here on deathReason points to a destroyed object and must not be used in this test.
  engine::Destroy(&deathReason->GetSceneObject());
  Frames(1, 0.02);
  EndTrigger(game::EndingPanel::Death, "YOU LEFT THE CITY");
  SceneObject& heli = Vehicle("PoliceHelicopter", {0.0f, 0.0f, -20.0f});
  Frames(1, 0.02);
  Teleport(heli, Vec3(0.0f));
  // The missing line costs only the text: the panel still opens, and the one error names what was
  // not found.
  EXPECT_TRUE(manager->DeathPanel->IsActiveSelf());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no Reason text"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace missionstest
