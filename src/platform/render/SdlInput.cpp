/*
 * Turns SDL's events into the engine's key, mouse and axis state and into pointer calls for the
 * UI. Pump runs between frames: it drains the event queue through OnEvent, then reads held input
 * afresh if an ad or a focus change calls for it, and last writes the mouse and controller axes.
 * Mouse and finger drags share one movement sum per pump. Flags remember which axes were written,
 * so each set is put back to rest once and then left alone.
 */
#include "platform/render/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/input/Input.h"

namespace render {

using engine::Vec2;

namespace {
// Mouse axes read pixels moved times this, as the usual mouse sensitivity does.
constexpr float kMouseAxisPerPixel = 0.1f;
// Stick and trigger travel below this reads as rest.
constexpr float kDeadZone = 0.2f;

float AxisValue(SDL_GameController* controller, SDL_GameControllerAxis axis) {
  // SDL's range is -32768 to 32767, so the lowest value falls just under -1 and needs the clamp.
  const float value = static_cast<float>(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
  // The dead zone cuts without rescaling: 6000 / 32767 is about 0.18 and reads 0, while 0.25 stays
  // 0.25.
  return std::abs(value) < kDeadZone ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}
}  // namespace

const char* EngineKeyName(SDL_Scancode scancode) {
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kLetters[scancode - SDL_SCANCODE_A];
  // SDL's scancodes run 1 to 9 and then 0, so "0" stands last in the table.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return kDigits[scancode - SDL_SCANCODE_1];
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return kFunctionKeys[scancode - SDL_SCANCODE_F1];
  switch (scancode) {
    case SDL_SCANCODE_SPACE: return "Space";
    case SDL_SCANCODE_ESCAPE: return "Escape";
    case SDL_SCANCODE_RETURN: return "Return";
    case SDL_SCANCODE_KP_ENTER: return "Return";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_UP: return "UpArrow";
    case SDL_SCANCODE_DOWN: return "DownArrow";
    case SDL_SCANCODE_LEFT: return "LeftArrow";
    case SDL_SCANCODE_RIGHT: return "RightArrow";
    case SDL_SCANCODE_LSHIFT: return "LeftShift";
    case SDL_SCANCODE_RSHIFT: return "RightShift";
    case SDL_SCANCODE_LCTRL: return "LeftControl";
    case SDL_SCANCODE_RCTRL: return "RightControl";
    case SDL_SCANCODE_LALT: return "LeftAlt";
    case SDL_SCANCODE_RALT: return "RightAlt";
    default: return nullptr;
  }
}

const char* ControllerKeyName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_X: return "F";
    case SDL_CONTROLLER_BUTTON_B: return "Space";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LeftShift";
    case SDL_CONTROLLER_BUTTON_START: return "Escape";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "UpArrow";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "DownArrow";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "LeftArrow";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "RightArrow";
    default: return nullptr;
  }
}

void PressHeldKeys(engine::InputState& input, const Uint8* keyboard, int count) {
  if (!keyboard) return;
  for (int code = 0; code < count; ++code) {
    const char* key = keyboard[code] ? EngineKeyName(static_cast<SDL_Scancode>(code)) : nullptr;
    // Keys the input already holds are skipped, so they do not count as pressed a second time.
    if (key && !input.GetKey(key)) input.PressKey(key);
  }
}

SdlInput::SdlInput() = default;

SdlInput::~SdlInput() {
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

SdlInput::WindowState SdlInput::Pump(engine::World& world, const UiSpace& space, Vec2 windowSize, PointerInput& pointers) {
  // The sum covers the events of this pump only; several motions in one pump add up.
  mouseDelta_ = Vec2{0.0f};
  SDL_Event event;
  while (SDL_PollEvent(&event)) OnEvent(event, world, space, windowSize, pointers);
  // the ad's own frames saw the input, the game's did not: what is held now counts from here
  const bool adLetGo = gameHeld_ && !world.IsGameHeld();
  // Stored after the comparison above, which needs the last pump's value to notice the moment the
  // hold ends.
  gameHeld_ = world.IsGameHeld();
  // Comes after the event loop, so the fresh reading is compared with input that already has this
  // pump's presses and releases.
  if (adLetGo || std::exchange(refocused_, false)) ReadAfresh(world, space, pointers);
  auto& input = world.Service<engine::InputState>();
  // mouse axes hold this frame's movement, and go back to rest once it stops
  if (mouseDelta_ != Vec2{0.0f} || mouseAxesSet_) {
    // A drag of 30 pixels gives 3.0. The next pump without movement writes 0 once and clears the
    // flag; later ones write nothing.
    input.SetAxis("Mouse X", mouseDelta_.x * kMouseAxisPerPixel);
    input.SetAxis("Mouse Y", mouseDelta_.y * kMouseAxisPerPixel);
    mouseAxesSet_ = mouseDelta_ != Vec2{0.0f};
  }
  FeedControllerAxes();
  // These flags outlast the pump: they change only when an event says so, and closed stays set.
  return {closed_, !focused_ || minimised_};
}

void SdlInput::ReadAfresh(engine::World& world, const UiSpace& space, PointerInput& pointers) {
  int count = 0;
  // The array belongs to SDL and is not freed here; `count` bounds the scan over it.
  const Uint8* keyboard = SDL_GetKeyboardState(&count);
  PressHeldKeys(world.Service<engine::InputState>(), keyboard, count);
  pointers.ReadAfresh(world, space.Size());
}

void SdlInput::FeedControllerAxes() {
  float horizontal = 0.0f, vertical = 0.0f;
  for (const auto& [id, controller] : controllers_) {
    // All connected controllers are added together, so whichever is used drives, and opposite
    // pushes cancel out.
    horizontal += AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTX);
    // stick up reads negative; the right trigger drives on, the left one backs up
    vertical += -AxisValue(controller, SDL_CONTROLLER_AXIS_LEFTY) + AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) -
                AxisValue(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  }
  // at rest the axes are left to the keys
  if (horizontal != 0.0f || vertical != 0.0f) {
    engine::Input::SetAxis("Horizontal", horizontal);
    engine::Input::SetAxis("Vertical", vertical);
    stickAxesSet_ = true;
  } else if (stickAxesSet_) {
    // Cleared only on the way back to rest. Clearing in every idle pump would also touch axes the
    // controllers never set.
    engine::Input::ClearAxis("Horizontal");
    engine::Input::ClearAxis("Vertical");
    stickAxesSet_ = false;
  }
}

void SdlInput::OnEvent(const SDL_Event& event, engine::World& world, const UiSpace& space, Vec2 windowSize,
                       PointerInput& pointers) {
  auto& input = world.Service<engine::InputState>();
  const Vec2 uiSize = space.Size();
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          // Only marked here: Pump does the fresh reading once the remaining events have been
          // handled.
          refocused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        default: break;
      }
      // The release of a finger or button may not reach a window in the background, so presses are
      // cancelled rather than left held.
      if (!focused_ || minimised_) pointers.CancelAll();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's auto-repeat sends more key-down events for a held key; the engine gets just
      // the first press.
      if (event.key.repeat) break;
      if (const char* key = EngineKeyName(event.key.keysym.scancode))
        event.type == SDL_KEYDOWN ? input.PressKey(key) : input.ReleaseKey(key);
      break;
    // SDL counts y downwards, so the vertical movement is negated: 10 pixels up arrive as yrel -10
    // and add +10.
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches. The finger cases handle those, so letting them
      // through would count each touch twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.SetMousePosition(space.FromWindow({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, windowSize));
      pointers.Move(PointerInput::kMouse, input.MousePosition());
      // only a drag turns the view: a cursor moved to a button must not swing the camera
      if (pointers.IsDragging(PointerInput::kMouse) || (event.motion.state & SDL_BUTTON_RMASK))
        mouseDelta_ += Vec2{static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE                                        ? 2
                                                                                                           : -1;
      // Side buttons and the like have no engine number and are dropped before they move the mouse
      // position.
      if (button < 0) break;
      const Vec2 point = space.FromWindow({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, windowSize);
      // Set before the press or release, so whoever handles that finds the mouse at the point of
      // the click.
      input.SetMousePosition(point);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      down ? input.PressMouse(button) : input.ReleaseMouse(button);
      // The left button alone works the UI; the other two reach just the input state.
      if (button == 0) down ? pointers.Down(world, PointerInput::kMouse, point, uiSize) : pointers.Up(world, PointerInput::kMouse, point, uiSize);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
      // finger positions are fractions of the window, from the top left
      const Vec2 point{event.tfinger.x * uiSize.x, (1.0f - event.tfinger.y) * uiSize.y};
      // Dropping the top bit keeps the 64-bit id from turning negative. Down, up and motion use
      // the same mask, so a finger keeps one id throughout.
      const auto id = static_cast<PointerInput::PointerId>(event.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
      event.type == SDL_FINGERDOWN ? pointers.Down(world, id, point, uiSize) : pointers.Up(world, id, point, uiSize);
      break;
    }
    case SDL_FINGERMOTION: {
      // a finger that went down on no control drags the view, as the mouse does
      const auto id = static_cast<PointerInput::PointerId>(event.tfinger.fingerId & 0x7FFFFFFFFFFFFFFF);
      pointers.Move(id, {event.tfinger.x * uiSize.x, (1.0f - event.tfinger.y) * uiSize.y});
      // Finger movement is a fraction of the window, so it is scaled to the mouse's units: 0.05 of
      // a 1200 wide window adds 60.
      if (pointers.IsDragging(id)) mouseDelta_ += Vec2{event.tfinger.dx * windowSize.x, -event.tfinger.dy * windowSize.y};
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index when a controller is added but an instance id when it is
      // removed, so the map is keyed by the instance id.
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
        // Closed before the entry goes, since the map holds the pointer needed for it.
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Buttons go in as key presses, so the game needs no controller handling of its own for
      // them.
      if (const char* key = ControllerKeyName(static_cast<SDL_GameControllerButton>(event.cbutton.button)))
        event.type == SDL_CONTROLLERBUTTONDOWN ? input.PressKey(key) : input.ReleaseKey(key);
      break;
    default: break;
  }
}

}  // namespace render
