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

void RunMainLoop(bool paced, std::function<bool()> frame, std::function<void()> finished) {
  static BrowserLoop loop;
  loop = {std::move(frame), std::move(finished)};
  emscripten_set_main_loop_arg(RunBrowserFrame, &loop, 0, false);
  // animation frames follow the display; unpaced runs (benchmarks) go again as soon as the
  // page has handled its events
  if (!paced) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  emscripten_exit_with_live_runtime();
}

#else

bool MainLoopWaitsForDisplay() { return false; }

void RunMainLoop(bool, std::function<bool()> frame, std::function<void()> finished) {
  while (frame()) {
  }
  finished();
}

#endif

}  // namespace render
