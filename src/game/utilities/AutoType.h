#pragma once
// Types a text out letter by letter, with the instruction sound for each letter, every time
// its object is enabled. The text hides for 0.9 s and shows empty 0.1 s later (both in game
// time); the letters then follow in real time, so typing goes on in a paused level. The text
// is laid out as the whole message meanwhile, so a word being typed never jumps a line.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Routine.h"

namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class AutoType : public engine::Behaviour {
 public:
  /// Real seconds between two typed letters.
  float LetterPause = 0.2f;
  /// Hidden while the text is typed, shown when it is complete.
  engine::Ref<engine::SceneObject> StartButton;
  /// The text to type out: whatever it shows when the typing begins.
  engine::Ref<engine::Text> TextComponent;

  void OnEnable() override;

  static void Describe(engine::TypeBuilder<AutoType>& t);

 private:
  engine::Routine TypeText();

  std::string Message;
};

}  // namespace game
