#include "app/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/TraceWriter.h"
#include "game/core/Constants.h"
#include "game/player/Driver.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UiText.h"
#include "platform/engine/World.h"

namespace app {

namespace {

struct Page {
  engine::World* world = nullptr;
  std::unique_ptr<TraceWriter> trace;
  std::string reply;  // the last answer handed to JavaScript, alive until the next call
};

Page& ThePage() {
  static Page page;
  return page;
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Page& page = ThePage();
  if (page.world && page.world->IsApplicationPaused() != static_cast<bool>(event->hidden)) {
    page.world->SetApplicationPaused(event->hidden);
  }
  return EM_FALSE;
}

const char* Reply(const engine::Json& json) {
  ThePage().reply = json.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  return ThePage().reply.c_str();
}

}  // namespace

void AttachBrowserPage(engine::World& world, const Options& options) {
  Page& page = ThePage();
  page.world = &world;
  if (options.trace == "-") page.trace = std::make_unique<TraceWriter>(stdout);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* citypatrol_state() {
  const app::Page& page = app::ThePage();
  engine::Json state = engine::Json::object();
  if (!page.world) return app::Reply(state);
  state["scene"] = engine::SceneManager::GetActiveScene().name;
  state["paused"] = page.world->IsApplicationPaused();
  state["frame"] = page.world->Time().frameCount;
  state["coins"] = engine::Prefs::GetInt(game::Constants::CoinsKey);
  if (const game::Driver* driver = game::Driver::Instance.Get()) state["onFoot"] = driver->IsOnFoot();
  return app::Reply(state);
}

EMSCRIPTEN_KEEPALIVE const char* citypatrol_probe(const char* path) {
  const app::Page& page = app::ThePage();
  engine::Json probe = {{"path", path}, {"found", false}};
  engine::GameObject* object = page.world ? page.world->FindByPath(path) : nullptr;
  if (!object) return app::Reply(probe);
  const engine::Vec3 position = object->GetTransform().GetPosition();
  probe["found"] = true;
  probe["active"] = object->IsActiveInHierarchy();
  probe["position"] = {position.x, position.y, position.z};
  if (const auto* text = object->GetComponent<engine::Text>()) probe["text"] = text->text;
  return app::Reply(probe);
}

EMSCRIPTEN_KEEPALIVE void citypatrol_set_coins(int coins) { engine::Prefs::SetInt(game::Constants::CoinsKey, coins); }

}  // extern "C"
