/*
 * Keeps one instance across scenes and controls when events may be sent. Start claims Instance and
 * requests the dependency check, whose callback switches collection on and sets the flag that
 * LogEvent tests.
 */
#include "game/analytics/EventAnalytics.h"

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/trace/Log.h"

namespace game {

void EventAnalytics::Start() {
  // A second copy destroys its whole object and returns before it can take over Instance or
  // request another check.
  if (EventAnalytics* existing = Instance.Get(); existing && existing != this) {
    engine::Destroy(&GetSceneObject());
    return;
  }
  Instance = this;
  packages::EventAnalyticsService::Current().CheckAndFixDependenciesAsync(
      this, [this](packages::DependencyStatus status) {
        dependencyStatus = status;
        // With any other status the flag is left untouched, so LogEvent keeps dropping events.
        if (dependencyStatus == packages::DependencyStatus::Available) {
          InitializeAnalytics();
        } else {
          engine::Log::Info(std::string("Could not resolve all analytics dependencies: ") +
                            packages::DependencyStatusName(dependencyStatus));
        }
      });
  engine::KeepAcrossScenes(GetSceneObject());
}

void EventAnalytics::InitializeAnalytics() {
  // Collection goes on before the flag is set, so LogEvent cannot send ahead of it.
  packages::EventAnalyticsService::Current().SetAnalyticsCollectionEnabled(true);
  analyticsInitialized = true;
}

void EventAnalytics::LogEvent(std::string info) {
  if (analyticsInitialized) packages::EventAnalyticsService::Current().LogEvent(info);
}

void EventAnalytics::Describe(engine::TypeBuilder<EventAnalytics>& t) { t.Operation("LogEvent", &EventAnalytics::LogEvent); }

ENGINE_REGISTER_COMPONENT(EventAnalytics)

}  // namespace game
