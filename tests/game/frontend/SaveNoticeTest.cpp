/*
 * Checks the notice that tells the player when saving stops working and when it works again. A
 * disk that can be made full lets writes to Prefs fail on demand, and stepped time shows how long
 * the label stays.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "engine/storage/FullDisk.h"
#include "game/frontend/SaveNotice.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/ui/UiText.h"

namespace game {
namespace {

using engine::SceneObject;

class SaveNoticeTest : public gametest::GameTest {
 protected:
  SaveNoticeTest() {
    engine::Prefs::Close();  // opened again on the disk that can fill up
    engine::Prefs::SetInt("Coins", 1);
    SceneObject& root = SceneObject::Create("Save Notice");
    notice = &root.Add<SaveNotice>();
    SceneObject& label = SceneObject::Create("Label");
    label.GetTransform().SetParent(&root.GetTransform());
    text = &label.Add<engine::Text>();
    notice->Label = text;
    // The first case relies on these 2 seconds. A second write fails 1.0 s in, and 1.5 s later the
    // label must be gone; had that write restarted the notice, it would still be on show.
    notice->ShowSeconds = 2.0f;
    Frames(1);
  }
  bool Shown() const { return text->GetSceneObject().IsActiveSelf(); }

  storagetest::FullDisk disk;
  SaveNotice* notice = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(SaveNoticeTest, TellsOnceWhenProgressStopsBeingSavedAndOnceWhenItIsSavedAgain) {
  EXPECT_FALSE(Shown()) << "nothing to tell while saves work";
  disk.full = true;
  engine::Prefs::SetInt("Coins", 2);
  Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(text->text, notice->CannotSaveText);
  Seconds(1.0);
  engine::Prefs::SetInt("Coins", 3);  // another failed write tells nothing new
  Seconds(1.5);
  EXPECT_FALSE(Shown()) << "the notice goes after its seconds";
  disk.full = false;
  engine::Prefs::RetryUnsaved();
  Frames(1);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(text->text, notice->SavingAgainText);
  Seconds(2.5);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(errors.size(), 1u) << "the store's one line for the spell";
}

TEST_F(SaveNoticeTest, WithoutALabelItIsOneErrorAndNoCrash) {
  // Takes away the label before the first failed write, so the notice has something to tell and
  // nowhere to show it.
  notice->Label = nullptr;
  disk.full = true;
  engine::Prefs::SetInt("Coins", 2);
  Frames(3);
  EXPECT_TRUE(Logged(errors, "Label is missing"));
}

}  // namespace
}  // namespace game
