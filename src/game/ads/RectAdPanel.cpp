/*
 * Shows the rectangle banner while the panel is enabled, through a manager that is looked up
 * afresh for each call rather than kept.
 */
#include "game/ads/RectAdPanel.h"

#include "game/ads/AdsManagerWrapper.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

namespace {
// Logs the missing manager itself, so callers only have to skip their own call on null.
AdsManagerWrapper* AdManager() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  if (!ads) engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  return ads;
}
}  // namespace

void RectAdPanel::OnEnable() {
  // beside the panel: its buttons hold the middle of the screen
  if (AdsManagerWrapper* ads = AdManager()) ads->ShowRectBanner(packages::AdPosition::BottomRight);
}

void RectAdPanel::OnDisable() {
  if (AdsManagerWrapper* ads = AdManager()) ads->HideRectBanner();
}

void RectAdPanel::Describe(engine::TypeBuilder<RectAdPanel>&) {}
ENGINE_REGISTER_COMPONENT(RectAdPanel)

}  // namespace game
