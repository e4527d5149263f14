/*
 * Fills the static link strings from links.json and picks the stored key for a mode. LoadLinks
 * logs the problems itself, while the settings check registered under "links.json" hands its own
 * report to the same reader, so both paths apply the same tests and both write the links.
 */
#include "game/core/Constants.h"

#include "platform/engine/content/Content.h"
#include "platform/engine/objects/Application.h"

namespace game {

namespace {
const engine::SettingsCheck kLinksCheck{"links.json", [](engine::ContentReport& report) { Constants::ReadLinks(report); }};
}  // namespace

void Constants::LoadLinks() {
  engine::ContentReport report;
  ReadLinks(report);
  report.LogAll();
}

void Constants::ReadLinks(engine::ContentReport& report) {
  engine::Json links;
  const auto path = engine::ContentDirectory() / "config" / "links.json";
  if (engine::ReadJsonFile(path, links, report)) {
    auto read = [&](const char* key, std::string& target) {
      if (!links.is_object() || !links.contains(key) || !links[key].is_string()) {
        report.Add(path.string(), std::string("/") + key, "expected the address as a string");
        return;
      }
      // Stored before the check below, so a link that is refused still replaces the old text.
      target = links[key].get<std::string>();
      // the game would refuse to open it: say so before a player taps it
      if (const std::string refusal = engine::Application::URLRefusal(target); !refusal.empty())
        report.Add(path.string(), std::string("/") + key, "cannot be opened: " + refusal);
    };
    read("AccountLink", AccountLink);
    read("PrivacyPolicyLink", PrivacyPolicyLink);
    read("ThisGameLink", ThisGameLink);
  }
}

const std::string& Constants::UnlockedLevelsKey(int mode) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return mode == 1 ? Mode1UnlockedLevels : mode == 2 ? Mode2UnlockedLevels : none;
}

}  // namespace game
