#pragma once
// The windowed game's sound: every playing voice mixed into one stereo stream on the SDL
// audio device, at its volume, looping or not, held by its own pause and by the global
// one (unless it ignores it). The sources decide what plays; this only makes it heard, and
// still writes the trace records the null output writes.
#include <SDL.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/audio/Audio.h"

namespace render {

class SdlAudioOutput : public engine::NullAudioOutput {
 public:
  static constexpr int kRate = 48000;

  struct Opened {
    std::shared_ptr<SdlAudioOutput> output;  // null when there is no device: the game stays silent
    std::string problem;                      // why, for the caller to log
  };
  /// Opens the default playback device on a thread of its own (it takes about 100 ms), where
  /// the platform has threads; otherwise when the result is asked for.
  static std::future<Opened> OpenInBackground();
  /// A mixer without a device (tests call Mix themselves).
  explicit SdlAudioOutput(int rate);
  ~SdlAudioOutput() override;

  void Start(const engine::Voice& voice) override;
  void Stop(const engine::Voice& voice) override;
  void Ended(const engine::Voice& voice) override;
  void Changed(const engine::Voice& voice) override;
  void SetGlobal(bool paused, float volume) override;

  /// Mixes the next `frames` stereo frames into `out` (interleaved, -1..1), overwriting it.
  void Mix(float* out, int frames);
  /// Voices still mixed.
  std::size_t VoiceCount() const;

 private:
  /// Logs nothing, as it may run off the main thread.
  static Opened Open();
  struct Playing {
    engine::Voice voice;
    double position = 0.0;  // in the clip's frames
  };
  static void Callback(void* self, Uint8* stream, int bytes);
  void Remove(engine::VoiceId id);

  int rate_;
  SDL_AudioDeviceID device_ = 0;
  mutable std::mutex mutex_;
  std::vector<Playing> playing_;
  bool listenerPaused_ = false;
  float listenerVolume_ = 1.0f;
};

}  // namespace render
