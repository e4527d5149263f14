/*
 * Turns a key press into a click on the Button of the same object. The frame of each key's last
 * click sits in a service of the world, where the shortcuts of other objects find it too.
 */
#include "platform/engine/ui/KeyShortcut.h"

#include <cstdint>
#include <map>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiButton.h"

namespace engine {

namespace {
// The frame in which each key last clicked a button.
class ShortcutPresses : public WorldService {
 public:
  explicit ShortcutPresses(World&) {}
  std::map<std::string, std::uint64_t> usedInFrame;
};
}  // namespace

void KeyShortcut::Update() {
  if (!Input::GetKeyDown(key)) return;
  auto* button = Get<Button>();
  if (!button) {
    Log::Error("KeyShortcut on \"" + GetTransform().Path() + "\" has no Button to click");
    return;
  }
  // Leaving before the key is marked lets another shortcut use it in this frame.
  if (!button->interactable || !button->IsRunning()) return;
  auto& presses = World::Current().Service<ShortcutPresses>();
  const std::uint64_t frame = Time::FrameNumber();
  if (const auto used = presses.usedInFrame.find(key); used != presses.usedInFrame.end() && used->second == frame) return;
  // Marked before the click, which may itself bring up another shortcut for this key: used in
  // frame 120, the key is refused until frame 121.
  presses.usedInFrame[key] = frame;
  button->Click();
}

void KeyShortcut::Describe(TypeBuilder<KeyShortcut>& t) { t.Field("key", &KeyShortcut::key); }

ENGINE_REGISTER_COMPONENT(KeyShortcut)

}  // namespace engine
