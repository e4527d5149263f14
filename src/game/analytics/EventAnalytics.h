#pragma once
// Starts the event analytics service: checks its dependencies, switches collection on
// when they are available, and from then on sends named events. Lives for the whole run.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/packages/analytics/EventAnalytics.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class EventAnalytics : public engine::Behaviour {
 public:
  static inline engine::Ref<EventAnalytics> Instance;
  /// True once the dependencies were available and collection was switched on; never reset.
  static inline bool analyticsInitialized = false;

  void Start() override;

  /// Sends an event without parameters once analytics are initialized; drops it before.
  void LogEvent(std::string info);

  static void Describe(engine::TypeBuilder<EventAnalytics>& t);

 private:
  void InitializeAnalytics();

  packages::DependencyStatus dependencyStatus = packages::DependencyStatus::UnavailableOther;
};

}  // namespace game
