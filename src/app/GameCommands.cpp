// Script command that checks the values the game carries from scene to scene in this run.
#include <functional>
#include <map>
#include <string>

#include "app/ScriptRunner.h"
#include "game/core/Constants.h"

namespace app {

namespace {
using game::Constants;

// Maps each name to a getter rather than to a value: the map is built once, on the first call,
// while a getter reads Constants when it is called, so a check sees the value of that moment.
const std::map<std::string, std::function<std::string()>, std::less<>>& CarriedValues() {
  static const std::map<std::string, std::function<std::string()>, std::less<>> values = {
      {"CurrentMode", [] { return std::to_string(Constants::CurrentMode); }},
      {"CurrentLevel", [] { return std::to_string(Constants::CurrentLevel); }},
      {"SceneToLoad", [] { return Constants::SceneToLoad; }},
  };
  return values;
}

std::string CheckCarried(const ScriptLine& line) {
  return CarriedValues().count(line.args[0]) ? "" : "unknown carried value \"" + line.args[0] +
                                                        "\" (CurrentMode, CurrentLevel, SceneToLoad)";
}

// CheckCarried refused unknown names at parse time, so the result of find is used without an end
// test. The comparison is on text: a level of 3 matches "3" but not "03".
bool ExpectCarried(const ScriptLine& line, ScriptContext& context) {
  const std::string found = CarriedValues().find(line.args[0])->second();
  return found == line.args[1] || context.Fail(line, line.args[0] + " = " + line.args[1], found);
}
}  // namespace

void AddGameCommands();
static const CommandRegistrar registrar{AddGameCommands};

void AddGameCommands() {
  CommandTable::Get().Add("expect-carried", {{ArgKind::Text, ArgKind::Text}, {}, "NAME VALUE", ExpectCarried, CheckCarried});
}

}  // namespace app
