/*
 * Keeps the state of keys, mouse buttons and axes for one world and answers what the current frame
 * sees of it. Feeding a press or release stamps the button with the next frame's number, and the
 * queries compare those stamps with the current frame number, so no reset step is needed. Axes
 * work differently: a fed value is stored without a stamp and takes effect at once, and without
 * one the horizontal and vertical axes fall back to held keys. Names are turned into table indexes
 * first, and unknown ones are logged and ignored. The Input functions forward to the current
 * world's InputState.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace engine {

namespace {

// A name's position here is its index in keys_, and the list is built once. Letters take 0 to 25,
// digits 26 to 35, F1 to F12 36 to 47, and the named keys start with "Space" at 48, which makes 63
// in all.
const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) all.emplace_back(1, c);
    for (int f = 1; f <= 12; ++f) all.push_back("F" + std::to_string(f));
    for (const char* name :
         {"Space", "Escape", "Return", "Tab", "Backspace", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
          "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"})
      all.emplace_back(name);
    return all;
  }();
  return names;
}

// Compares whole names without regard to case, so "space" gives 48 while "Spac" gives -1. It logs
// nothing; callers decide whether an unknown name is an error.
int KeyIndex(std::string_view key) {
  const auto& names = KeyNames();
  auto same = [key](const std::string& name) {
    return std::equal(name.begin(), name.end(), key.begin(), key.end(), [](char a, char b) {
      // The casts are needed because tolower is undefined for negative char values.
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  auto found = std::find_if(names.begin(), names.end(), same);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The order fixes the slots in axisValue_ and axisSet_, and the two constants below must match it.
// A further name would need larger arrays in the header.
constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;

InputState& Current() { return World::Current().Service<InputState>(); }

}  // namespace

// One button per key name, so any index that KeyIndex finds is valid. The vector is not resized
// later, so pointers from FindKey hold.
InputState::InputState(World& world) : world_(world), keys_(KeyNames().size()) {}

// A feed between frames and a feed during frame N are both first seen by frame N + 1.
void InputState::Press(Button& button) {
  // A repeated press of a held button changes nothing, so key repeat does not make it read as down
  // again. A press fed while the frame number is 10 is stamped 11.
  if (button.held) return;
  button.held = true;
  button.downFrame = world_.Time().frameNumber + 1;
}

void InputState::Release(Button& button) {
  // Releasing a button that is not held leaves the old stamp alone, so no second "up" is seen.
  if (!button.held) return;
  button.held = false;
  button.upFrame = world_.Time().frameNumber + 1;
}

// frame stamps start at 1, so 0 is "never" even before the first frame
bool InputState::Down(const Button& button) const {
  // True in exactly the one frame that was stamped; once the frame number moves on, it turns false
  // by itself.
  return button.downFrame != 0 && button.downFrame == world_.Time().frameNumber;
}
bool InputState::Up(const Button& button) const {
  return button.upFrame != 0 && button.upFrame == world_.Time().frameNumber;
}
// Held as the current frame sees it: a press or release fed during this frame shows from the
// next one, and a tap released before its first frame still counts as held in that frame.
bool InputState::Held(const Button& button) const {
  const std::uint64_t frame = world_.Time().frameNumber;
  // Never pressed, or pressed during this frame and so not visible yet.
  if (button.downFrame == 0 || button.downFrame > frame) return false;
  // A button down since frame 5 and released during frame 10 has upFrame 11: frame 10 still sees
  // it held, frame 11 does not. A tap fed before frame 11 has both stamps at 11 and counts as held
  // there through the last test.
  return button.held || button.upFrame > frame || button.downFrame == frame;
}

InputState::Button* InputState::FindKey(std::string_view key, const char* action) {
  // Casting const away is allowed because this overload runs on a non-const object; the lookup and
  // its error line stay in one place.
  return const_cast<Button*>(std::as_const(*this).FindKey(key, action));
}

// The action is the name of the public call, so the error line says which one was given the
// unknown key.
const InputState::Button* InputState::FindKey(std::string_view key, const char* action) const {
  const int index = KeyIndex(key);
  if (index < 0) {
    Log::Error(std::string(action) + ": unknown key \"" + std::string(key) + "\"");
    return nullptr;
  }
  return &keys_[static_cast<std::size_t>(index)];
}

InputState::Button* InputState::FindMouse(int button, const char* action) {
  return const_cast<Button*>(std::as_const(*this).FindMouse(button, action));
}

// The range is checked here, before indexing, and null tells the caller to do nothing or answer
// false.
const InputState::Button* InputState::FindMouse(int button, const char* action) const {
  if (button < 0 || button >= static_cast<int>(mouse_.size())) {
    Log::Error(std::string(action) + ": no mouse button " + std::to_string(button) + " (0 to 2)");
    return nullptr;
  }
  return &mouse_[static_cast<std::size_t>(button)];
}

// Unlike key names, axis names must match exactly, case included: "horizontal" is unknown.
int InputState::FindAxis(std::string_view axis, const char* action) const {
  auto found = std::find(kAxisNames.begin(), kAxisNames.end(), axis);
  if (found == kAxisNames.end()) {
    Log::Error(std::string(action) + ": unknown axis \"" + std::string(axis) + "\"");
    return -1;
  }
  return static_cast<int>(found - kAxisNames.begin());
}

// What the player fed in goes to the trace as "input" records, so a session can be recorded.
void InputState::PressKey(std::string_view key) {
  // The record carries the key as the caller spelled it, and is written even when the key was
  // already held.
  if (Button* button = FindKey(key, "PressKey")) {
    Press(*button);
    Trace::Emit("input", {{"op", "press"}, {"key", key}});
  }
}

void InputState::ReleaseKey(std::string_view key) {
  if (Button* button = FindKey(key, "ReleaseKey")) {
    Release(*button);
    Trace::Emit("input", {{"op", "release"}, {"key", key}});
  }
}

bool InputState::GetKey(std::string_view key) const {
  // An unknown key reads as not held, with an error line at every query.
  const Button* button = FindKey(key, "GetKey");
  return button && Held(*button);
}

bool InputState::GetKeyDown(std::string_view key) const {
  const Button* button = FindKey(key, "GetKeyDown");
  return button && Down(*button);
}

bool InputState::GetKeyUp(std::string_view key) const {
  const Button* button = FindKey(key, "GetKeyUp");
  return button && Up(*button);
}

void InputState::SetAxis(std::string_view axis, float value) {
  const int index = FindAxis(axis, "SetAxis");
  if (index < 0) return;
  // the sticks read -1..1; the mouse axes are this frame's movement, however far it went
  const bool stick = index == kHorizontal || index == kVertical;
  // A stick value of 1.7 becomes 1. The self-comparison is false only for NaN, which clamp would
  // let through, so NaN becomes 0. A mouse value of 240 stays as it is, while infinity and NaN
  // become 0.
  const float clamped = stick ? (value == value ? std::clamp(value, -1.0f, 1.0f) : 0.0f) : (std::isfinite(value) ? value : 0.0f);
  const auto slot = static_cast<std::size_t>(index);
  // a stick fed every frame is one record per change
  if (!axisSet_[slot] || axisValue_[slot] != clamped) Trace::Emit("input", {{"op", "axis"}, {"axis", axis}, {"value", clamped}});
  // Stored after the comparison above, which needs the previous value to notice a change.
  axisValue_[slot] = clamped;
  // Tells a fed 0 from no value at all: a stick fed 0 reads 0 even while its keys are held.
  axisSet_[slot] = true;
}

// Gives the axis back to its keys, or to 0 for the mouse axes. Clearing an axis that was not set
// leaves no record.
void InputState::ClearAxis(std::string_view axis) {
  const int index = FindAxis(axis, "ClearAxis");
  if (index < 0) return;
  if (axisSet_[static_cast<std::size_t>(index)]) Trace::Emit("input", {{"op", "axis-clear"}, {"axis", axis}});
  axisValue_[static_cast<std::size_t>(index)] = 0.0f;
  axisSet_[static_cast<std::size_t>(index)] = false;
}

// The names go straight to an index without a check, so they must be in the key table. Two keys
// for the same direction still give 1, and opposite directions cancel: D with A is 0.
float InputState::KeyAxis(std::string_view positive, std::string_view positiveArrow, std::string_view negative,
                          std::string_view negativeArrow) const {
  auto held = [this](std::string_view key) { return Held(keys_[static_cast<std::size_t>(KeyIndex(key))]); };
  const float up = held(positive) || held(positiveArrow) ? 1.0f : 0.0f;
  const float down = held(negative) || held(negativeArrow) ? 1.0f : 0.0f;
  return up - down;
}

float InputState::GetAxis(std::string_view axis) const {
  const int index = FindAxis(axis, "GetAxis");
  if (index < 0) return 0.0f;
  // A fed value wins over the keys; the two are not added together.
  if (axisSet_[static_cast<std::size_t>(index)]) return axisValue_[static_cast<std::size_t>(index)];
  if (index == kHorizontal) return KeyAxis("D", "RightArrow", "A", "LeftArrow");
  if (index == kVertical) return KeyAxis("W", "UpArrow", "S", "DownArrow");
  return 0.0f;
}

void InputState::PressMouse(int button) {
  if (Button* found = FindMouse(button, "PressMouse")) Press(*found);
}

void InputState::ReleaseMouse(int button) {
  if (Button* found = FindMouse(button, "ReleaseMouse")) Release(*found);
}

// A button outside 0 to 2 reads as not held, after an error line.
bool InputState::GetMouseButton(int button) const {
  const Button* found = FindMouse(button, "GetMouseButton");
  return found && Held(*found);
}

bool InputState::GetMouseButtonDown(int button) const {
  const Button* found = FindMouse(button, "GetMouseButtonDown");
  return found && Down(*found);
}

bool InputState::GetMouseButtonUp(int button) const {
  const Button* found = FindMouse(button, "GetMouseButtonUp");
  return found && Up(*found);
}

namespace Input {
// The world is looked up on every call, so these follow whichever world is current at that moment.
bool GetKey(std::string_view key) { return Current().GetKey(key); }
bool GetKeyDown(std::string_view key) { return Current().GetKeyDown(key); }
bool GetKeyUp(std::string_view key) { return Current().GetKeyUp(key); }
float GetAxis(std::string_view axis) { return Current().GetAxis(axis); }
bool GetMouseButton(int button) { return Current().GetMouseButton(button); }
bool GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
bool GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
Vec2 MousePosition() { return Current().MousePosition(); }

// Presses and releases fed through here, even from a behaviour in mid-frame, show from the next
// frame on.
void PressKey(std::string_view key) { Current().PressKey(key); }
void ReleaseKey(std::string_view key) { Current().ReleaseKey(key); }
void SetAxis(std::string_view axis, float value) { Current().SetAxis(axis, value); }
void ClearAxis(std::string_view axis) { Current().ClearAxis(axis); }
void PressMouse(int button) { Current().PressMouse(button); }
void ReleaseMouse(int button) { Current().ReleaseMouse(button); }
void SetMousePosition(Vec2 position) { Current().SetMousePosition(position); }

// Asks the name table alone: it touches no world and logs nothing for an unknown name.
bool IsKeyName(std::string_view key) { return KeyIndex(key) >= 0; }
}  // namespace Input

}  // namespace engine
