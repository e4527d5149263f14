// Arbitrary bytes as a sound file, read by the clip reader the game's sounds go through.
#include "FuzzFiles.h"
#include "platform/engine/audio/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ContentReport report;
  if (auto clip = engine::AudioClip::Parse(std::string(fuzz::Bytes(data, size)), "audio/fuzz.wav", report))
    (void)clip->Length();
  return 0;
}
