#pragma once
// The game in a browser page: the page hidden (tab switch, screen off, a call) is the
// application's pause at once (the page draws no frames while hidden, so the window's own
// events would come too late) and suspends the sound device; the page can hold the game
// (its graphics lost, the saves open in another tab, a phone held upright), which then runs
// no frames. Web links open in a new tab, and the page and its tests can call from JavaScript:
//   citypatrol_state()       {"scene", "paused", "held", "frame", "onFoot"}
//   citypatrol_probe(PATH)   {"path", "found", "active", "position", "text", "rect"}: one object;
//                            "rect" is a UI element's box on the page in CSS pixels {x, y, width, height}
//   citypatrol_controls()    [{"path", "kind": "button" | "text", "rect"}]: every button and text shown
//   citypatrol_run(SCRIPT)   runs script lines (teleport, pref-set, expect-...) on the running game;
//                            the number of failed steps, -1 when the text does not parse
//   citypatrol_set_screen_insets(LEFT, TOP, RIGHT, BOTTOM)
//                            the screen's safe-area insets in CSS pixels (env(safe-area-inset-*))
// With --trace - the trace records go to the page's console as JSON lines; the sound device's
// suspensions are "sound-device" records {"state": "suspended" | "resumed"}.
#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

/// Watches the page for `world`, which must outlive the page's loop.
void AttachBrowserPage(engine::World& world, const Options& options);

/// Whether the page holds the game this frame: `graphicsLost`, or the page asks (the saves
/// open in another tab, a phone held upright). The world is paused and its sound suspended
/// while the page holds it or is hidden.
bool PageHoldsGame(bool graphicsLost);

/// The screen's own pixels per CSS pixel.
float DevicePixelRatio();
/// Draws the canvas at `pixelRatio` pixels per CSS pixel (at most the screen's), and reports
/// it with the 3D view's `renderScale` in citypatrol_state ("pixelRatio", "renderScale").
void SetFrameResolution(float pixelRatio, float renderScale);

}  // namespace app
