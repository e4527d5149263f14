// SDL events through the pump into the engine: keys, the mouse on a button, fingers that
// must not also click as a mouse, and the window going to the background. Only SDL's event
// queue is used, so no display is needed.
#include <gtest/gtest.h>

#include "platform/engine/input/Input.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/render/SdlInput.h"
#include "support/ServiceFixture.h"

namespace {

using engine::Vec2;

// Puts hand-made SDL events on SDL's own queue, lets SdlInput::Pump carry them into the world's
// input and the PointerInput, and reads the result from the engine. The order is Push, Pump, then
// a frame where keys are checked, since key presses show only in the next frame. Clicks, the mouse
// position and the view axis can be read straight after Pump. The window's state comes back as
// Pump's return value and is kept in the SdlInput from one call to the next.
const Vec2 kWindow{800.0f, 600.0f};

class SdlInputPumpTest : public servicetest::ServiceTest {
 protected:
  SdlInputPumpTest() {
    // SDL counts the starts of a subsystem, so this one is paired with the quit in the destructor.
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto& object = world->CreateObject("Left Half");
    auto& rect = object.Add<engine::UiRect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {0.5f, 1.0f};
    rect.size = {0.0f, 0.0f};
    object.Add<engine::Button>().onClick.AddHandler([this] { ++clicks; });
  }
  ~SdlInputPumpTest() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  render::SdlInput::WindowState Pump() {
    return input.Pump(*world, render::UiSpace::ForDrawable(kWindow), kWindow, pointers);
  }
  // Takes the event by value to have something to point at; SDL copies it into the queue, so it
  // need not outlive the call.
  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    return e;
  }
  // `which` names the mouse the event came from. Tests pass SDL_TOUCH_MOUSEID to imitate the mouse
  // events SDL makes out of touches.
  static SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // The position stays in the right half, off the button, so only the relative step and the held
  // buttons differ between cases.
  static SDL_Event MouseMotion(int dx, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = buttons;
    e.motion.x = 700;
    e.motion.y = 300;
    e.motion.xrel = dx;
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
  // mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
  }

  render::SdlInput input;
  render::PointerInput pointers;
  int clicks = 0;
};

TEST_F(SdlInputPumpTest, KeysReachTheEngineInTheNextFrameAndRepeatsAreIgnored) {
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Push(Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK));  // no engine name: ignored
  Pump();
  Frames(1);
  EXPECT_TRUE(engine::Input::GetKeyDown("W"));
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
  SDL_Event repeat = Key(SDL_KEYDOWN, SDL_SCANCODE_W);
  // SDL marks the key-downs it sends while a key stays held. Taken as a new press, this would make
  // GetKeyDown true a second time.
  repeat.key.repeat = 1;
  Push(repeat);
  Pump();
  Frames(1);
  EXPECT_FALSE(engine::Input::GetKeyDown("W"));
  Push(Key(SDL_KEYUP, SDL_SCANCODE_W));
  Pump();
  Frames(1);
  EXPECT_TRUE(engine::Input::GetKeyUp("W"));
  EXPECT_FALSE(engine::Input::GetKey("W"));
}

TEST_F(SdlInputPumpTest, KeysTheKeyboardStillHoldsArePressedAgainAndNoOthersTouched) {
  auto& state = world->Service<engine::InputState>();
  state.PressKey("Space");  // held by a controller button: the keyboard's state does not know it
  // Indexed by scancode with 1 for a held key, the layout SDL_GetKeyboardState returns.
  Uint8 keyboard[SDL_NUM_SCANCODES] = {};
  keyboard[SDL_SCANCODE_W] = 1;
  keyboard[SDL_SCANCODE_CAPSLOCK] = 1;  // no engine name
  // Only presses what the array shows as held. A zero is no release, or Space, which the array
  // shows as up, would be let go.
  render::PressHeldKeys(state, keyboard, SDL_NUM_SCANCODES);
  Frames(1);
  EXPECT_TRUE(engine::Input::GetKey("W"));
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(engine::Input::GetKey("Space"));
  EXPECT_FALSE(engine::Input::GetKey("A"));
}

TEST_F(SdlInputPumpTest, MouseClicksButtonsWhereTheWindowShowsThem) {
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 150));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 110, 160));
  Pump();
  EXPECT_EQ(clicks, 1);
  // window y runs down, UI y up: 150 points from the top of 600 is three quarters up
  const Vec2 ui = engine::Input::MousePosition();
  // Compared as fractions, because UI space need not have the same size as the window. The last
  // event was the release at (110, 160), so that is where the pointer is.
  const Vec2 size = render::UiSpace::ForDrawable(kWindow).Size();
  EXPECT_NEAR(ui.x / size.x, 110.0f / 800.0f, 1e-4f);
  EXPECT_NEAR(ui.y / size.y, 1.0f - 160.0f / 600.0f, 1e-4f);
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 700, 150));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 700, 150));
  Pump();
  EXPECT_EQ(clicks, 1) << "the right half has no button";
}

TEST_F(SdlInputPumpTest, FingersClickOnceAndTheirMouseCopiesAreIgnored) {
  // 0.1 x 800 and 0.5 x 600 give (80, 300), the same point as the mouse copies below, so a copy
  // let through would click a second time.
  Push(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.5f));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 80, 300, SDL_TOUCH_MOUSEID));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 80, 300, SDL_TOUCH_MOUSEID));
  Push(Finger(SDL_FINGERUP, 3, 0.1f, 0.5f));
  Pump();
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
}

TEST_F(SdlInputPumpTest, OnlyADragOffTheControlsTurnsTheView) {
  struct Case {
    const char* what;
    int pressX;  // -1: no left button held
    Uint32 buttons;
    bool turns;
  };
  const Case cases[] = {
      {"cursor moved with no button, as on the way to a button", -1, 0, false},
      {"left button held on a button", 100, SDL_BUTTON_LMASK, false},
      {"left button held off the controls", 700, SDL_BUTTON_LMASK, true},
      {"right button held", -1, SDL_BUTTON_RMASK, true},
  };
  // The cases share one input and one world, so each has to release its button and pump again
  // before the next begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pressX >= 0) Push(MouseButton(SDL_MOUSEBUTTONDOWN, c.pressX, 300));
    Push(MouseMotion(40, c.buttons));
    Pump();
    // The press decides: the motion is the same in every case, but one that began at x 100 belongs
    // to the button and does not turn the view.
    EXPECT_EQ(engine::Input::GetAxis("Mouse X") != 0.0f, c.turns);
    if (c.pressX >= 0) Push(MouseButton(SDL_MOUSEBUTTONUP, c.pressX, 300));
    Pump();
    EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 0.0f) << "the view stops with the drag";
  }
}

TEST_F(SdlInputPumpTest, FocusLostOrMinimisedIsTheBackgroundUntilBothAreBack) {
  EXPECT_FALSE(Pump().inBackground);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(Pump().inBackground);
  // Focus and minimising are followed separately: gaining focus clears only the first, so the
  // window stays in the background until it is restored.
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(Pump().inBackground) << "still minimised";
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(Pump().inBackground);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(Pump().closed);
}

}  // namespace
