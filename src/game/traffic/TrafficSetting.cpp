/*
 * Decides how much traffic there is from three sources in order: a choice for this run, none when
 * headless, then the stored preference or the platform's default. Densities are stored as words,
 * which NameOf and Parse convert.
 */
#include "game/traffic/TrafficSetting.h"

#include "platform/engine/objects/Application.h"
#include "platform/engine/storage/Prefs.h"

namespace game::TrafficSetting {

namespace {

std::optional<TrafficDensity>& RunDensity() {
  static std::optional<TrafficDensity> density;
  return density;
}

TrafficDensity PlatformDefault() {
#ifdef __EMSCRIPTEN__
  return TrafficDensity::Light;
#else
  return TrafficDensity::Busy;
#endif
}

}  // namespace

TrafficDensity Current() {
  // Tests whether a choice was made, not its value, so an explicit off also wins.
  if (RunDensity()) return *RunDensity();
  if (engine::Application::IsHeadless()) return TrafficDensity::Off;
  return Chosen();
}

// A stored word Parse does not know also falls back to the default, which is not written back.
TrafficDensity Chosen() { return Parse(engine::Prefs::GetString(kPrefKey)).value_or(PlatformDefault()); }

void Choose(TrafficDensity density) { engine::Prefs::SetString(kPrefKey, NameOf(density)); }

void SetForRun(std::optional<TrafficDensity> density) { RunDensity() = density; }

const char* NameOf(TrafficDensity density) {
  switch (density) {
    case TrafficDensity::Off: return "off";
    case TrafficDensity::Light: return "light";
    case TrafficDensity::Busy: return "busy";
  }
  return "off";
}

std::optional<TrafficDensity> Parse(std::string_view name) {
  // Compares through NameOf, so both directions agree. The match is case-sensitive, and a new
  // density must be added to this list too.
  for (const TrafficDensity density : {TrafficDensity::Off, TrafficDensity::Light, TrafficDensity::Busy})
    if (name == NameOf(density)) return density;
  return std::nullopt;
}

}  // namespace game::TrafficSetting
