#pragma once
// The windowed program's frame loop. On the desktop the program loops itself; in the browser
// the page owns the loop and calls one frame per animation frame, so the loop's state must
// live outside the call that starts it.
#include <functional>

namespace render {

/// True where the loop waits for the display's frames itself (the browser's animation
/// frames): the frame must then neither sleep nor block.
bool MainLoopWaitsForDisplay();

/// Calls `frame` until it returns false, then `finished` once. On the desktop this returns
/// after `finished`; in the browser, where a frame comes with each of the display's frames
/// (a page that draws faster only queues work for the browser), it never returns and the
/// caller's locals stay alive for the loop.
void RunMainLoop(std::function<bool()> frame, std::function<void()> finished);

}  // namespace render
