/*
 * Retries unsaved preferences at the end of frames, spaced by real time; the first frame already
 * tries once.
 */
#include "platform/engine/storage/SaveRetry.h"

#include "platform/engine/storage/Prefs.h"

namespace engine {

SaveRetry::SaveRetry(World& world) {
  world.AddEndOfFrameHook([this, &world] {
    const double now = world.Time().realSinceStart;
    if (now < nextTry_) return;
    nextTry_ = now + kIntervalSeconds;
    Prefs::RetryUnsaved();
  });
}

}  // namespace engine
