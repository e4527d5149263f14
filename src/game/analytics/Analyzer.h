#pragma once
// The analytics facade: quest progress and custom events, each sent to the event
// analytics service (through EventAnalytics), to the analytics-and-remote-configuration
// service, or to both, and echoed as an error-level log line.
#include <string>

namespace game {

class Analyzer {
 public:
  Analyzer() = default;

  static void QuestStartedEvent(std::string QuestLog);
  static void QuestCompletedEvent(std::string QuestLog);
  static void QuestFailedEvent(std::string QuestLog);
  /// Goes to the analytics-and-remote-configuration service only.
  static void CustomEvent(std::string Log);
};

}  // namespace game
