// Arbitrary bytes as the preference file: opened (or set aside when damaged), read, written,
// and opened again, as a start of the game after a damaged save would.
#include "FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    engine::Log::SetEnabled(false);
    return fuzz::PrivateFolder("prefs");
  }();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const auto file = folder / engine::Prefs::kFileName;
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  {
    engine::PrefStore store(file);
    const int coins = store.GetInt("Coins");
    (void)store.GetString("Name");
    (void)store.GetFloat("Volume");
    store.SetInt("Coins", coins + (coins < 1000 ? 1 : 0));
    store.SetString("Name", "Officer");
    store.DeleteKey("Sound");
  }
  engine::PrefStore again(file);
  (void)again.GetInt("Coins");
  return 0;
}
