#pragma once
// Keyboard, mouse and axes as behaviours see them in the current frame.
//
// The front end or a script feeds presses and axis values between frames. A press fed before
// frame N reads as "down" in every callback of frame N (fixed, update and late updates alike)
// and no longer after it; a press and release fed before the same frame (a tap) still reads
// as down, held and up in that frame. Each press and release is stamped with the frame that
// first sees it, so nothing has to be cleared at the end of a frame and feeding order against
// other end-of-frame hooks does not matter.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/objects/World.h"

namespace engine {

/// The input of one world (created on first use through `World::Service<InputState>()`).
/// Behaviours use the `Input::` functions below; this class is for feeders and tests.
class InputState : public WorldService {
 public:
  explicit InputState(World& world);

  /// Key names: "A".."Z", "0".."9", "F1".."F12", "Space", "Escape", "Return", "Tab", "Backspace",
  /// "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "LeftShift", "RightShift",
  /// "LeftControl", "RightControl", "LeftAlt", "RightAlt" (matched without regard to case).
  /// An unknown name is one error line and is ignored.
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  /// Axes: "Horizontal", "Vertical", "Mouse X", "Mouse Y"; values are clamped to [-1, 1] and
  /// kept until set again or cleared. Without a value, "Horizontal" reads D/RightArrow minus
  /// A/LeftArrow and "Vertical" W/UpArrow minus S/DownArrow (held keys); mouse axes read 0.
  void SetAxis(std::string_view axis, float value);
  void ClearAxis(std::string_view axis);
  float GetAxis(std::string_view axis) const;

  /// Mouse buttons: 0 primary, 1 secondary, 2 middle.
  void PressMouse(int button);
  void ReleaseMouse(int button);
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  /// Pointer position in screen pixels, origin at the bottom left (as UI rects use).
  void SetMousePosition(Vec2 position) { mousePosition_ = position; }
  Vec2 MousePosition() const { return mousePosition_; }

 private:
  struct Button {
    bool held = false;
    std::uint64_t downFrame = 0;  // first frame that sees the press (0: never pressed)
    std::uint64_t upFrame = 0;
  };
  void Press(Button& button);
  void Release(Button& button);
  bool Held(const Button& button) const;
  bool Down(const Button& button) const;
  bool Up(const Button& button) const;
  Button* FindKey(std::string_view key, const char* action);
  const Button* FindKey(std::string_view key, const char* action) const;
  Button* FindMouse(int button, const char* action);
  const Button* FindMouse(int button, const char* action) const;
  int FindAxis(std::string_view axis, const char* action) const;
  float KeyAxis(std::string_view positive, std::string_view positiveArrow, std::string_view negative,
                std::string_view negativeArrow) const;

  World& world_;
  std::vector<Button> keys_;  // by index in the key name table
  std::array<Button, 3> mouse_{};
  std::array<float, 4> axisValue_{};
  std::array<bool, 4> axisSet_{};
  Vec2 mousePosition_{0.0f};
};

/// The current world's input (frame queries for behaviours, feeding for scripts).
namespace Input {
bool GetKey(std::string_view key);
bool GetKeyDown(std::string_view key);
bool GetKeyUp(std::string_view key);
float GetAxis(std::string_view axis);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 MousePosition();

void PressKey(std::string_view key);
void ReleaseKey(std::string_view key);
void SetAxis(std::string_view axis, float value);
void ClearAxis(std::string_view axis);
void PressMouse(int button);
void ReleaseMouse(int button);
void SetMousePosition(Vec2 position);

/// Whether `key` is a known key name (for script parsers).
bool IsKeyName(std::string_view key);
}  // namespace Input

}  // namespace engine
