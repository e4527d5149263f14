/*
 * Reads the machine's two clocks as seconds in a double: steady_clock for measuring intervals,
 * system_clock for the calendar time.
 */
#include "platform/engine/time/Clock.h"

#include <chrono>

namespace engine {

double SystemClock::RealSeconds() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::UtcSeconds() const {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
