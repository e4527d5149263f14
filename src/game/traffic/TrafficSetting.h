#pragma once
// How much traffic the city has: off, light or busy. The player's choice is kept in the
// preference store; unset, phones (the browser build) get light traffic and desktops busy.
// A headless run starts with none, so that every script keeps its meaning, unless the
// command line or a script line asks for it; those choices hold for the run only.
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class TrafficDensity { Off, Light, Busy };

namespace TrafficSetting {

inline constexpr const char* kPrefKey = "CityTrafficDensity";

/// The density in effect now.
TrafficDensity Current();
/// The player's stored choice (the platform's default while there is none).
TrafficDensity Chosen();
/// Stores the player's choice.
void Choose(TrafficDensity density);
/// For this run only (--traffic, a script line); nothing undoes the stored choice.
void SetForRun(std::optional<TrafficDensity> density);

/// "off", "light", "busy", and back (nothing for any other word).
const char* NameOf(TrafficDensity density);
std::optional<TrafficDensity> Parse(std::string_view name);

}  // namespace TrafficSetting

}  // namespace game
