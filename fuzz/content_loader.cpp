// Arbitrary bytes as a scene file and as a template file beside the game's own, read by the
// game's loaders and played for a few frames: problems are reported, never a crash.
#include "FuzzFiles.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/content/Templates.h"
#include "platform/engine/objects/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path content = fuzz::MirrorContent("content", {"scenes", "templates"});
  fuzz::WriteFile(content / "scenes" / "Fuzz.json", fuzz::Bytes(data, size));
  fuzz::WriteFile(content / "templates" / "Fuzz.json", fuzz::Bytes(data, size));
  engine::World world;
  engine::Scenes::Load("Fuzz");
  world.Step(1.0 / 60);
  engine::CreateFromTemplate(engine::TemplateRef{"Fuzz"});
  for (int i = 0; i < 2; ++i) world.Step(1.0 / 60);
  return 0;
}
