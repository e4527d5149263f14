/*
 * Connects the running game to the browser page around it. A single Page record is the shared
 * state: AttachBrowserPage fills it, and the visibility callback and PageHoldsGame change it. Both
 * of these end in ApplyPageState, which pauses or resumes the world and the sound together. The
 * exported C functions read the same record to answer JavaScript with JSON text, or run script
 * lines on the world. Until a world is attached, the queries give empty or "not found" answers and
 * scripts are refused.
 */
#include "app/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/TraceWriter.h"
#include "game/player/Driver.h"
#include "platform/engine/content/Json.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/objects/Application.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Trace.h"
#include "platform/engine/ui/ScreenInsets.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiText.h"
#include "platform/packages/ads/AdLayout.h"
#include "platform/packages/ads/AdNetwork.h"
#include "platform/render/UiSpace.h"

namespace app {

namespace {

// `hidden` and `held` are the two independent reasons to stop, while `stopped` is what was last
// applied to the world. The world is not owned. The pixel ratio starts at 0 so that the first real
// ratio counts as a change.
struct Page {
  engine::World* world = nullptr;
  bool hidden = false;
  bool held = false;
  bool stopped = false;  // paused, sound suspended
  float pixelRatio = 0.0f;
  float renderScale = 1.0f;
  double frameSeconds = 1.0 / 60.0;
  std::unique_ptr<TraceWriter> trace;
  std::string reply;  // the last answer handed to JavaScript, alive until the next call
};

// The functions called from JavaScript get no context pointer, so they all reach the state through
// this one instance, built on first use.
Page& ThePage() {
  static Page page;
  return page;
}

// The address arrives as a string argument, never as code; the game has already refused
// anything but plain http(s) addresses.
EM_JS(void, OpenInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

// The page's own reasons to hold the game, set by index.html.
EM_JS(int, PageAsksToHold, (), {
  var holds = Module['pageHolds'] || {};
  return Object.keys(holds).some(function (reason) { return holds[reason]; }) ? 1 : 0;
});

// Suspended, SDL's sound stops mixing; the touch handler of audio.js leaves it so while held.
EM_JS(void, SetSoundDeviceRunning, (int running), {
  Module['soundHeld'] = !running;
  var context = Module['SDL2'] && Module['SDL2'].audioContext;
  if (!context) return;
  if (running) context.resume().catch(function () {});
  else context.suspend().catch(function () {});
});

// The canvas's pixel ratio goes through emscripten_get_device_pixel_ratio (web/pixel_ratio.js);
// a resize makes SDL size the canvas anew.
EM_JS(void, SetCanvasPixelRatio, (double ratio), {
  Module['pixelRatioCap'] = ratio;
  window.dispatchEvent(new Event('resize'));
});

// Reads the browser's own value, not the capped one, so a ratio chosen from it does not depend on
// the cap set before. A missing or zero value counts as 1.
EM_JS(double, ScreenPixelRatio, (), { return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0; });

// Either reason is enough to stop: a page that is held and hidden stays stopped when it is shown
// again, until the hold ends too. The early return makes repeated calls free and keeps the trace
// to one record per change. Without a world, `stopped` is left as it was, so a later call can
// still apply the change.
void ApplyPageState(Page& page) {
  const bool stopped = page.hidden || page.held;
  if (!page.world || stopped == page.stopped) return;
  page.stopped = stopped;
  page.world->SetApplicationPaused(stopped);
  SetSoundDeviceRunning(!stopped);
  engine::Trace::Emit("sound-device", {{"state", stopped ? "suspended" : "resumed"}});
}

// EM_FALSE tells Emscripten that the event was not consumed here.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Page& page = ThePage();
  page.hidden = event->hidden;
  ApplyPageState(page);
  return EM_FALSE;
}

// Text may hold bytes that are not valid UTF-8, on which the default dump throws. With `replace`
// they become replacement characters and the answer still goes out.
const char* Reply(const engine::Json& json) {
  ThePage().reply = json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  return ThePage().reply.c_str();
}

// A UI element's box on the page, laid out as the renderer lays it out for the canvas's size.
engine::Json PageRect(engine::World& world, const engine::UiRect& element) {
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  const engine::Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
  const render::UiSpace space = render::UiSpace::ForDrawable(pixels);
  const engine::Rect safeArea = packages::SafeArea(world, space.Size());
  const engine::Rect rect = element.GetScreenRect(space.Size(), safeArea);
  // Turns canvas pixels into CSS pixels. With a ratio of 2, a scale of 2, a canvas 1200 pixels
  // high and a box whose top is at 500 units, the top edge comes out as (1200 - 500 * 2) * 0.5 =
  // 100.
  const double cssPerPixel = 1.0 / emscripten_get_device_pixel_ratio();
  // UI units run up from the bottom; the page's pixels down from the top
  const double top = (pixels.y - rect.Max().y * space.scale) * cssPerPixel;
  return {{"x", rect.min.x * space.scale * cssPerPixel}, {"y", top}, {"width", rect.size.x * space.scale * cssPerPixel},
          {"height", rect.size.y * space.scale * cssPerPixel}};
}

// Lists active objects that have a UiRect and are a button or carry non-empty text. An object that
// is both is listed as a button.
engine::Json ControlsShown(engine::World& world) {
  engine::Json controls = engine::Json::array();
  for (const auto& object : world.Objects()) {
    if (!object->IsActiveInHierarchy()) continue;
    const auto* element = object->Get<engine::UiRect>();
    const bool button = object->Get<engine::Button>() != nullptr;
    const auto* text = object->Get<engine::Text>();
    // a modal's backdrop covers the whole screen on purpose: there is nothing on it to press
    if (!element || element->fillsScreen || (!button && !(text && !text->text.empty()))) continue;
    controls.push_back({{"path", object->GetTransform().Path()}, {"kind", button ? "button" : "text"},
                        {"rect", PageRect(world, *element)}});
  }
  return controls;
}

}  // namespace

// The hold is worked out afresh on each call, so it ends with the first call in which neither
// reason holds. The result leaves out `hidden`: a page that is only hidden is paused, but false is
// returned.
bool PageHoldsGame(bool graphicsLost) {
  Page& page = ThePage();
  page.held = graphicsLost || PageAsksToHold() != 0;
  ApplyPageState(page);
  return page.held;
}

float DevicePixelRatio() { return static_cast<float>(ScreenPixelRatio()); }

void SetFrameResolution(float pixelRatio, float renderScale) {
  Page& page = ThePage();
  // Stored before the early return, because the render scale can change while the pixel ratio
  // stays the same. The resize event below is sent only for a new ratio.
  page.renderScale = renderScale;
  if (pixelRatio == page.pixelRatio) return;
  page.pixelRatio = pixelRatio;
  SetCanvasPixelRatio(pixelRatio);
}

void AttachBrowserPage(engine::World& world, const Options& options) {
  Page& page = ThePage();
  page.world = &world;
  page.frameSeconds = options.frameSeconds;
  // Other trace settings create no writer here. citypatrol_run then makes one of its own on first
  // use.
  if (options.trace == "-") page.trace = std::make_unique<TraceWriter>(stdout);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
  engine::Application::SetURLOpener([](const std::string& url) { OpenInNewTab(url.c_str()); });
}

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* citypatrol_state() {
  const app::Page& page = app::ThePage();
  engine::Json state = engine::Json::object();
  if (!page.world) return app::Reply(state);
  state["scene"] = engine::Scenes::Active().name;
  state["paused"] = page.world->IsApplicationPaused();
  state["held"] = page.held;
  state["pixelRatio"] = emscripten_get_device_pixel_ratio();
  state["renderScale"] = page.renderScale;
  state["frame"] = page.world->Time().frameNumber;
  // The field is left out, not set to false, while there is no driver.
  if (const game::Driver* driver = game::Driver::Instance.Get()) state["onFoot"] = driver->IsOnFoot();
  return app::Reply(state);
}

// The answer starts as "not found" and is filled in only once the object is there. An inactive
// object is still found, with "active" false, and "text" and "rect" appear only if it has those
// components.
EMSCRIPTEN_KEEPALIVE const char* citypatrol_probe(const char* path) {
  const app::Page& page = app::ThePage();
  engine::Json probe = {{"path", path}, {"found", false}};
  const engine::SceneObject* object = page.world ? page.world->FindByPath(path) : nullptr;
  if (!object) return app::Reply(probe);
  const engine::Vec3 position = object->GetTransform().GetPosition();
  probe["found"] = true;
  probe["active"] = object->IsActiveInHierarchy();
  probe["position"] = {position.x, position.y, position.z};
  if (const auto* text = object->Get<engine::Text>()) probe["text"] = text->text;
  if (const auto* element = object->Get<engine::UiRect>()) probe["rect"] = app::PageRect(*page.world, *element);
  return app::Reply(probe);
}

EMSCRIPTEN_KEEPALIVE const char* citypatrol_controls() {
  app::Page& page = app::ThePage();
  return app::Reply(page.world ? app::ControlsShown(*page.world) : engine::Json::array());
}

EMSCRIPTEN_KEEPALIVE void citypatrol_set_screen_insets(double left, double top, double right, double bottom) {
  // The insets are passed on as fractions of the window: 40 CSS pixels at the top of a window 800
  // high become 0.05. The lower limit of 1 avoids a division by zero.
  const double width = std::max(1.0, EM_ASM_DOUBLE({ return window.innerWidth; }));
  const double height = std::max(1.0, EM_ASM_DOUBLE({ return window.innerHeight; }));
  // The order differs from the parameters: left, right, top, bottom here, against left, top,
  // right, bottom above.
  engine::Screen::SetInsets({static_cast<float>(left / width), static_cast<float>(right / width),
                             static_cast<float>(top / height), static_cast<float>(bottom / height)});
}

EMSCRIPTEN_KEEPALIVE int citypatrol_run(const char* script) {
  app::Page& page = app::ThePage();
  if (!page.world) return -1;
  app::AddAllCommands();
  const app::ParseResult parsed = app::ParseScript(script, "page");
  for (const auto& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
  // One bad line refuses the whole script, so no step has run when the result is -1. Any other
  // result is the count of failed steps.
  if (!parsed.errors.empty()) return -1;
  // expectations about the trace see what happened since the page first ran a script
  if (!page.trace) page.trace = std::make_unique<app::TraceWriter>(nullptr);
  app::ScriptContext context(*page.world, *page.trace, page.frameSeconds, "page");
  return app::RunScript(parsed.lines, context);
}

}  // extern "C"
