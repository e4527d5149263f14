// Arbitrary bytes as a scenario script: parsed and checked, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Script.h"
#include "app/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool configured = [] {
    app::AddAllCommands();
    return true;
  }();
  (void)configured;
  app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.script");
  return 0;
}
