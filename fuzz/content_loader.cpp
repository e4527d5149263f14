// Arbitrary bytes as a scene file and as a template file: problems are reported, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Content.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool configured = [] {
    engine::Log::SetEnabled(false);
    engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
    return true;
  }();
  (void)configured;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json document = engine::Json::parse(text, nullptr, false);
  if (document.is_discarded()) return 0;
  engine::World world;
  for (bool isTemplate : {false, true}) {
    engine::ContentReport report;
    for (engine::GameObject* root : engine::BuildStaged(document, "fuzz.json", isTemplate, report))
      world.Adopt(*root, world.CreateScene("Fuzz", -1));
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
  }
  return 0;
}
