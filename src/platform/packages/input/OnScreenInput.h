#pragma once
// On-screen controls that stand for keys and axes, and the key queries the game uses.
//
// An on-screen button feeds the same input state as the keyboard, so a query cannot tell a
// tap on the get-in button from a press of F: a press made during frame N reads as down
// (and held) in frame N + 1, like a key pressed between frames.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/objects/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace packages {

namespace OnScreenInput {
/// The key of the get-in buttons: boards a vehicle, and leaves it.
inline constexpr std::string_view GetInKey = "F";

/// Pressed in this frame, from the keyboard or an on-screen key.
bool GetKeyDown(std::string_view key);
/// Held in this frame (a tap counts as held in the frame it is seen).
bool GetKey(std::string_view key);
/// An axis from the keyboard or an on-screen axis button, in [-1, 1].
float GetAxis(std::string_view axis);
}  // namespace OnScreenInput

/// An on-screen button that presses a key: bind `Tap` to a button's click list, or `Press`
/// and `Release` to pointer down and up for a held key.
class OnScreenKey : public engine::Behaviour {
 public:
  /// Key name as the engine input knows it ("F").
  std::string key{OnScreenInput::GetInKey};

  /// Pressed and released at once: down, held and up in the next frame.
  void Tap();
  void Press();
  void Release();

  /// A hidden button lets go of its key.
  void OnDisable() override;
  static void Describe(engine::TypeBuilder<OnScreenKey>& t);

 private:
  bool pressed_ = false;
};

/// An on-screen button that holds an axis while pressed (steering arrows): at `value` at once
/// and, with `rampSeconds` set, moving on to `heldValue` over that much holding, so that a tap
/// steers gently and an arrow held down reaches full lock as a key does. With two buttons of
/// one axis pressed, the later one counts; letting go of it gives the axis back to the other,
/// still pressed, not to rest.
class OnScreenAxis : public engine::Behaviour {
 public:
  std::string axis = "Horizontal";
  float value = 1.0f;
  float heldValue = 1.0f;
  /// 0 (or less): the axis stays at `value`.
  float rampSeconds = 0.0f;

  void Press();
  void Release();
  /// What the button holds its axis at now.
  float Current() const;

  void Update() override;
  void OnDisable() override;
  static void Describe(engine::TypeBuilder<OnScreenAxis>& t);

 private:
  /// The pressed button of `axis` that counts: the latest pressed.
  static const OnScreenAxis* Latest(const std::string& axis);

  bool pressed_ = false;
  float heldSeconds_ = 0.0f;
  std::uint64_t pressOrder_ = 0;
};

}  // namespace packages
