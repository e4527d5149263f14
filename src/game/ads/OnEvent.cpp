/*
 * Implements the two calls that scene bindings can use, and registers them with the four events by
 * name so that the scene can refer to them.
 */
#include "game/ads/OnEvent.h"

#include "game/core/GameManager.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Log.h"

namespace game {

// Nothing in this class sets the scale back, so a scene that binds this needs another call that
// does.
void OnEvent::TimescaleZero() { engine::Time::SetTimeScale(0.0f); }

void OnEvent::AdBreakBoolController() {
  if (GameManager* manager = GameManager::Instance.Get()) manager->adBreak = false;
  else engine::Log::Error("OnEvent: there is no GameManager whose ad break could end");
}

void OnEvent::Describe(engine::TypeBuilder<OnEvent>& t) {
  t.Field("start", &OnEvent::start);
  t.Field("onEnable", &OnEvent::onEnable);
  t.Field("onDisable", &OnEvent::onDisable);
  t.Field("onDestroy", &OnEvent::onDestroy);
  t.Operation("TimescaleZero", &OnEvent::TimescaleZero);
  t.Operation("AdBreakBoolController", &OnEvent::AdBreakBoolController);
}
ENGINE_REGISTER_COMPONENT(OnEvent)

}  // namespace game
