#include "game/analytics/RemoteConfigInitializer.h"

#include <cctype>
#include <charconv>
#include <functional>

#include "game/ads/AdsManagerWrapper.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

namespace game {

namespace {

// Longer than any play session: a larger value is a units slip (milliseconds, say), not
// a pacing anyone chose, and would silently switch interstitials off.
constexpr int kMaxInterDelaySeconds = 3600;

}  // namespace

void RemoteConfigInitializer::Start() { StartRoutine(Initializer()); }

engine::Routine RemoteConfigInitializer::Initializer() {
  Instance = this;
  engine::KeepAcrossScenes(GetSceneObject());
  co_await engine::WaitRealSeconds(1);
  packages::RemoteAnalyticsService::Current().Initialize();
  co_await engine::WaitRealSeconds(12);
  // one handler for every initializer; it writes a static, so it needs no owner
  static const std::function<void()> handler = &RemoteConfigInitializer::ApplyRemoteConfig;
  packages::RemoteAnalyticsService::Current().OnRemoteConfigsUpdated(nullptr, handler);
  co_await engine::WaitRealSeconds(1);
  packages::RemoteAnalyticsService::Current().StartPushNotifications();
}

bool RemoteConfigInitializer::ParseInterDelay(const std::string& text, int& seconds) {
  // a whole decimal number, optionally signed, with white space around it
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end || text[begin] == '+') return false;
  int value = 0;
  const auto [next, error] = std::from_chars(text.data() + begin, text.data() + end, value);
  if (error != std::errc() || next != text.data() + end) return false;
  if (value < 0 || value > kMaxInterDelaySeconds) return false;
  seconds = value;
  return true;
}

void RemoteConfigInitializer::ApplyRemoteConfig() {
  const std::string text = packages::RemoteAnalyticsService::Current().GetRemoteConfigsValueAsString(InterDelayKey, "20");
  int seconds = 0;
  if (!ParseInterDelay(text, seconds)) {
    engine::Log::Error("remote configuration: \"" + InterDelayKey + "\" = \"" + text +
                       "\" is not a whole number of seconds from 0 to " + std::to_string(kMaxInterDelaySeconds) +
                       "; keeping " + std::to_string(AdsManagerWrapper::InterDelay));
    return;
  }
  AdsManagerWrapper::InterDelay = seconds;
}

void RemoteConfigInitializer::Describe(engine::TypeBuilder<RemoteConfigInitializer>&) {}

ENGINE_REGISTER_COMPONENT(RemoteConfigInitializer)

}  // namespace game
