/*
 * Runs a frame callback until it returns false, then the finishing callback, either in a plain
 * loop or from the browser's animation frames.
 */
#include "platform/render/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <utility>

namespace render {

#ifdef __EMSCRIPTEN__

namespace {
struct BrowserLoop {
  std::function<bool()> frame;
  std::function<void()> finished;
};

void RunBrowserFrame(void* argument) {
  auto* loop = static_cast<BrowserLoop*>(argument);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  loop->finished();
}
}  // namespace

bool MainLoopWaitsForDisplay() { return true; }

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
  static BrowserLoop loop;
  loop = {std::move(frame), std::move(finished)};
  // Rate 0 means one call per animation frame; true leaves this function by a throw, so nothing
  // after it runs.
  emscripten_set_main_loop_arg(RunBrowserFrame, &loop, 0, true);
}

#else

bool MainLoopWaitsForDisplay() { return false; }

void RunMainLoop(std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  finished();
}

#endif

}  // namespace render
