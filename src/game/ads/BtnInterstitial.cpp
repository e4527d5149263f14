/*
 * Hooks the button on the same object to the ad manager, so that a click becomes an interstitial
 * request. The manager is looked up at click time, not in Start, so the button may start before
 * the manager exists.
 */
#include "game/ads/BtnInterstitial.h"

#include <functional>

#include "game/ads/AdsManagerWrapper.h"
#include "game/utilities/SceneRefs.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/ui/UiButton.h"

namespace game {

namespace {
// One handler, made on first use, serves every such button.
const std::function<void()>& ClickHandler() {
  // Captures nothing, so it holds no pointer to a button that may be gone by the next click.
  static const std::function<void()> handler = [] {
    if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowInterstitial();
    else engine::Log::Error("AdsManagerWrapper Is Not Initialized!!!");
  };
  return handler;
}
}  // namespace

void BtnInterstitial::Start() {
  if (auto* button = Get<engine::Button>()) button->onClick.AddHandler(ClickHandler());
  else ReportMissing(*this, "a Button on its object");
}

void BtnInterstitial::Describe(engine::TypeBuilder<BtnInterstitial>&) {}
ENGINE_REGISTER_COMPONENT(BtnInterstitial)

}  // namespace game
