#pragma once
// The windowed program's frame loop. On the desktop the program loops itself; in the browser
// the page owns the loop and calls one frame per animation frame, so the loop's state must
// live outside the call that starts it.
#include <functional>

namespace render {

/// True where the loop waits for the display's frames itself (the browser's animation
/// frames): the frame must then neither sleep nor block.
bool MainLoopWaitsForDisplay();

/// Calls `frame` until it returns false, then `finished` once. `paced` asks for one frame per
/// display frame rather than as many as the machine can draw. On the desktop this returns after
/// `finished`; in the browser it never returns (the caller's locals stay alive for the loop).
void RunMainLoop(bool paced, std::function<bool()> frame, std::function<void()> finished);

}  // namespace render
