// Script command that stores a whole number in the preference store, as a finished level or
// an earlier run would have left it (coins, unlocked levels).
#include "app/ScriptRunner.h"
#include "platform/engine/storage/Prefs.h"

namespace app {

namespace {
bool PrefSet(const ScriptLine& line, ScriptContext&) {
  engine::Prefs::SetInt(line.args[0], line.WholeNumber(1));
  return true;
}
}  // namespace

void AddPrefCommands();
static const CommandRegistrar registrar{AddPrefCommands};

void AddPrefCommands() {
  CommandTable::Get().Add("pref-set", {{ArgKind::Text, ArgKind::WholeNumber}, {}, "KEY VALUE", PrefSet, {}});
}

}  // namespace app
