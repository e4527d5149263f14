// Arbitrary bytes as the analytics event file: read by --events, then opened (or set aside when
// damaged) by the event store and written to.
#include "FuzzFiles.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/storage/EventStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    engine::Log::SetEnabled(false);
    const auto root = fuzz::PrivateFolder("events");
    engine::SetDataDirectory(root);
    return root;
  }();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const auto file = folder / engine::EventStore::kFileName;
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  std::vector<engine::EventRow> rows;
  std::string error;
  engine::ReadLastEvents(file, 20, rows, error);
  for (const engine::EventRow& row : rows) (void)engine::Json::parse(row.params, nullptr, false);
  engine::World world;
  auto& store = world.Service<engine::EventStore>();
  store.Append("fuzz", "Level_1", {{"level", 1}});
  world.Step(1.0 / 60);
  return 0;
}
