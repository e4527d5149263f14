#pragma once
// The game in a browser page: the page hidden (tab switch, screen off) is the application's
// pause at once (the page draws no frames while hidden, so the window's own events would come
// too late), and a few readings the page and its tests can ask for from JavaScript:
//   citypatrol_state()      {"scene", "paused", "onFoot", "frame", "coins"}
//   citypatrol_probe(PATH)  {"path", "found", "active", "position", "text"} of one object
//   citypatrol_set_coins(N) stores a coin balance, as a finished level would
// With --trace - the trace records go to the page's console as JSON lines.
#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

/// Watches the page for `world`, which must outlive the page's loop.
void AttachBrowserPage(engine::World& world, const Options& options);

}  // namespace app
