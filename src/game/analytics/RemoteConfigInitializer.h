#pragma once
// Starts the analytics-and-remote-configuration service on a fixed real-time timetable,
// copies the remote "InterDelay" into the interstitial pacing, and starts push
// notifications. Lives for the whole run.
#include <string>

#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Handle.h"
#include "platform/engine/time/Routine.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class RemoteConfigInitializer : public engine::Behaviour {
 public:
  static inline const std::string InterDelayKey = "InterDelay";
  static inline engine::Ref<RemoteConfigInitializer> Instance;

  void Start() override;
  /// The start-up routine: 1 s, initialize, 12 s, subscribe to updates, 1 s, push notifications.
  engine::Routine Initializer();

  static void Describe(engine::TypeBuilder<RemoteConfigInitializer>& t);

  /// Reads the remote "InterDelay" into AdsManagerWrapper::InterDelay (the shared
  /// remote-configuration handler); a value that is no whole number in range, or that
  /// makes no sense as a pacing interval, is one error line and changes nothing.
  static void ApplyRemoteConfig();
  /// The pacing a remote text gives; false when it must be refused.
  static bool ParseInterDelay(const std::string& text, int& seconds);
};

}  // namespace game
