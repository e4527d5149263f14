#pragma once
// The game in a browser page: the page hidden (tab switch, screen off) is the application's
// pause at once (the page draws no frames while hidden, so the window's own events would come
// too late), web links open in a new tab, and a few calls the page and its tests can make from JavaScript:
//   citypatrol_state()       {"scene", "paused", "frame", "onFoot"}
//   citypatrol_probe(PATH)   {"path", "found", "active", "position", "text", "rect"}: one object;
//                            "rect" is a UI element's box on the page in CSS pixels {x, y, width, height}
//   citypatrol_run(SCRIPT)   runs script lines (teleport, pref-set, expect-...) on the running game;
//                            the number of failed steps, -1 when the text does not parse
// With --trace - the trace records go to the page's console as JSON lines.
#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

/// Watches the page for `world`, which must outlive the page's loop.
void AttachBrowserPage(engine::World& world, const Options& options);

}  // namespace app
