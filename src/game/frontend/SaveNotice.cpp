/*
 * Watches whether the preferences reach the disk and shows a timed text when that changes. Update
 * compares the storage state with the last one seen, Show puts up the text and sets its end time,
 * and a later Update hides it.
 */
#include "game/frontend/SaveNotice.h"

#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/storage/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"

namespace game {

void SaveNotice::Start() {
  engine::KeepAcrossScenes(GetSceneObject());
  if (engine::Text* label = Require(Label, *this, "Label")) label->GetSceneObject().SetActive(false);
}

void SaveNotice::Update() {
  // Only a change raises a notice, and saving_ starts as true, so a run that saves normally from
  // the start shows nothing.
  if (const bool saving = engine::Prefs::IsSaving(); saving != saving_) {
    saving_ = saving;
    Show(saving ? SavingAgainText : CannotSaveText);
  }
  engine::Text* label = Label.Get();
  if (label && label->GetSceneObject().IsActiveSelf() && engine::Time::RealSinceStart() >= hideAt_)
    label->GetSceneObject().SetActive(false);
}

void SaveNotice::Show(const std::string& text) {
  // Logged before the label is checked, so the notice leaves a trace even when no label is
  // assigned.
  engine::Log::Info("save notice: " + text);
  engine::Text* label = Require(Label, *this, "Label");
  if (!label) return;
  label->SetText(text);
  label->GetSceneObject().SetActive(true);
  // Shown at 10.0 with ShowSeconds at 4, the label goes at the first Update at or after 14.0; a
  // new notice before then replaces the text and restarts the time.
  hideAt_ = engine::Time::RealSinceStart() + ShowSeconds;
}

void SaveNotice::Describe(engine::TypeBuilder<SaveNotice>& t) {
  t.Field("Label", &SaveNotice::Label);
  t.Field("CannotSaveText", &SaveNotice::CannotSaveText);
  t.Field("SavingAgainText", &SaveNotice::SavingAgainText);
  t.Field("ShowSeconds", &SaveNotice::ShowSeconds);
}
ENGINE_REGISTER_COMPONENT(SaveNotice)

}  // namespace game
