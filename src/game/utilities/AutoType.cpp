/*
 * Retypes a text's own content letter by letter with a sound, keeping the start button off until
 * the end. OnEnable starts the TypeText routine, which looks the text up again after each wait,
 * because it may be gone by then.
 */
#include "game/utilities/AutoType.h"

#include <utility>

#include "game/frontend/SoundManager.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiText.h"

namespace game {

namespace {
// Bytes of the UTF-8 character that starts with `lead` (a stray byte counts as one), so a
// letter is never shown half-written.
std::size_t LetterLength(unsigned char lead) {
  // Tested from the highest lead byte down: 0xE2 passes the second test and gives 3. Continuation
  // bytes, 0x80 to 0xBF, fall through to 1.
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void AutoType::OnEnable() {
  SetActive(StartButton, false, *this, "StartButton");
  StartRoutine(TypeText());
}

engine::Routine AutoType::TypeText() {
  engine::Text* text = Require(TextComponent, *this, "TextComponent");
  if (!text) co_return;
  engine::Ref<engine::Text> target = text;  // re-resolved after every wait
  // Hidden first, so the full text does not show before the typing starts.
  text->SetEnabled(false);
  co_await engine::WaitSeconds(0.9);
  if (!(text = target.Get())) co_return;
  // Must be copied before the text is emptied below, as this is the only source of the letters.
  Message = text->GetText();
  text->typingTowards = Message;
  text->SetText("");
  text->SetEnabled(true);
  co_await engine::WaitSeconds(0.1);

  bool reportedSilence = false;
  for (std::size_t at = 0; at < Message.size();) {
    const std::size_t length = LetterLength(static_cast<unsigned char>(Message[at]));
    if (SoundManager* sounds = SoundManager::Instance.Get()) sounds->PlayInstructionSound();
    else if (!std::exchange(reportedSilence, true))
      engine::Log::Error("no SoundManager in scene \"" + engine::Scenes::Active().name +
                         "\": the letters are typed without their sound");
    if (!(text = target.Get())) co_return;
    // If the last character is cut short, substr stops at the end of the message and the loop
    // ends.
    text->SetText(text->GetText() + Message.substr(at, length));
    at += length;
    co_await engine::WaitRealSeconds(LetterPause);
  }
  Message.clear();
  if ((text = target.Get())) text->typingTowards.clear();
  // The button comes on even if the text vanished during the last pause.
  SetActive(StartButton, true, *this, "StartButton");
}

void AutoType::Describe(engine::TypeBuilder<AutoType>& t) {
  t.Field("LetterPause", &AutoType::LetterPause);
  t.Field("StartButton", &AutoType::StartButton);
  t.Field("TextComponent", &AutoType::TextComponent);
}
ENGINE_REGISTER_COMPONENT(AutoType)

}  // namespace game
