// The officer of a game scene wears the look of the character stored as selected.
#include "game/player/OfficerLook.h"

#include "game/GameFixture.h"
#include "game/core/Constants.h"
#include "platform/engine/view/MeshView.h"

namespace gametest {
namespace {

using engine::Color;

class OfficerLookTest : public GameTest {};

TEST_F(OfficerLookTest, TheStoredSelectionPicksTheLookWhenTheSceneStarts) {
  const Color standard{0.75f, 0.85f, 1.0f, 1.0f};
  const std::vector<Color> looks = {{0.15f, 0.25f, 0.6f, 1.0f}, {0.9f, 0.75f, 0.1f, 1.0f}};
  struct Case {
    const char* name;
    // The marker must differ from -1, because -1 is itself a stored value under test.
    int stored;  // -100: nothing stored
    Color expected;
    bool error;
  };
  const Case cases[] = {
      {"first launch", -100, looks[0], false},
      {"bought and selected", 1, looks[1], false},
      {"a character this game has no look for", 7, standard, true},
      {"a negative index", -1, standard, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    // Stored preferences outlast a single row, so the first-launch case needs an empty store.
    engine::Prefs::Store().DeleteAll();
    if (c.stored != -100) engine::Prefs::SetInt(game::Constants::SelectedCharacterKey, c.stored);
    auto& model = engine::SceneObject::Create("Model").Add<engine::MeshView>();
    model.color = standard;
    auto& officer = engine::SceneObject::Create("PoliceMan");
    // The officer is off while the component is added and filled in, so its start-up code finds
    // Model and Looks already set.
    officer.SetActive(false);
    auto& look = officer.Add<game::OfficerLook>();
    look.Model = &model;
    look.Looks = looks;
    officer.SetActive(true);
    Frames(1);
    EXPECT_EQ(model.color, c.expected);
    // Only the presence of an error is compared, not its wording.
    EXPECT_EQ(!errors.empty(), c.error);
  }
}

}  // namespace
}  // namespace gametest
