#pragma once
// The window's input fed to the engine between frames: every key press and release by the
// engine's key names, the mouse (position in UI units, buttons, "Mouse X"/"Mouse Y"
// deltas), fingers and the mouse on UI buttons and pedals, and game controllers (left
// stick and triggers as the axes, buttons as the keys the game binds). When a full-screen ad
// lets go of the game, or the window gets its focus back, what is still held is read afresh:
// keys from the keyboard's state, fingers and the mouse from what is under them now.
#include <SDL.h>

#include <map>
#include <optional>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/World.h"
#include "platform/render/PointerInput.h"
#include "platform/render/UiSpace.h"

namespace render {

/// The engine's name of a key ("W", "Space", "LeftArrow"), or nullptr for keys the game has
/// no name for.
const char* EngineKeyName(SDL_Scancode scancode);

/// The engine key a controller button stands for, or nullptr: A and X get in and out ("F"),
/// B brakes ("Space"), Start pauses ("Escape"), the pad's arrows are the arrow keys.
const char* ControllerKeyName(SDL_GameControllerButton button);

/// Presses in `input` every named key that `keyboard` (SDL's state array, by scancode, of
/// `count` entries) holds but `input` does not: a key held through an ad or a focus change
/// whose press the engine never saw.
void PressHeldKeys(engine::InputState& input, const Uint8* keyboard, int count);

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  struct WindowState {
    bool closed = false;
    /// Focus lost or minimised; the loop pauses the application while this is set.
    bool inBackground = false;
  };

  /// Handles every pending event: feeds `world`'s input and `pointers`, returns the window's
  /// state. `windowSize` is in the points mouse events use.
  WindowState Pump(engine::World& world, const UiSpace& space, engine::Vec2 windowSize, PointerInput& pointers);

 private:
  void OnEvent(const SDL_Event& event, engine::World& world, const UiSpace& space, engine::Vec2 windowSize,
               PointerInput& pointers);
  void FeedControllerAxes();
  void ReadAfresh(engine::World& world, const UiSpace& space, PointerInput& pointers);

  bool focused_ = true;
  bool minimised_ = false;
  bool closed_ = false;
  bool gameHeld_ = false;
  bool refocused_ = false;
  engine::Vec2 mouseDelta_{0.0f};
  bool mouseAxesSet_ = false;
  bool stickAxesSet_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace render
