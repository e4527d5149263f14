/*
 * Mixes the started voices into one stereo float stream, which SDL pulls through a callback on its
 * own audio thread. Starting a voice adds a copy of it with a play position, and changing,
 * stopping or ending it finds that copy by voice id. Mix walks the list, resamples each clip to
 * the output rate and moves the positions on. The list and the listener's pause and volume are
 * shared between the callers' thread and the audio thread, so they are touched only under the
 * mutex.
 */
#include "platform/render/SdlAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace render {

SdlAudioOutput::Opened SdlAudioOutput::Open() {
  // SDL counts the starts of a subsystem, so a successful one needs one quit: below if no device
  // opens, else in the destructor.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {nullptr, std::string("no sound: ") + SDL_GetError()};
  auto output = std::make_shared<SdlAudioOutput>(kRate);
  SDL_AudioSpec wanted{}, got{};
  wanted.freq = kRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &SdlAudioOutput::Callback;
  wanted.userdata = output.get();
  // The last 0 allows no change of format: SDL converts for the hardware, so the callback keeps
  // getting 48000 Hz stereo floats and `got` needs no reading.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (output->device_ == 0) {
    std::string problem = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return {nullptr, std::move(problem)};
  }
  // A device opens paused; callbacks begin only here.
  SDL_PauseAudioDevice(output->device_, 0);
  return {output, ""};
}

std::future<SdlAudioOutput::Opened> SdlAudioOutput::OpenInBackground() {
#ifdef __EMSCRIPTEN__
  // Deferred means Open runs inside the caller's get() or wait(); until then wait_for reports it
  // as deferred, not ready.
  return std::async(std::launch::deferred, &SdlAudioOutput::Open);
#else
  return std::async(std::launch::async, &SdlAudioOutput::Open);
#endif
}

SdlAudioOutput::SdlAudioOutput(int rate) : rate_(rate) {}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_) {
    // Closing comes first, while the list and the mutex still exist, because the callback holds a
    // bare pointer to this object.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  // One stereo frame is two floats, 8 bytes, so 8192 bytes ask for 1024 frames.
  static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioOutput::Start(const engine::Voice& voice) {
  engine::NullAudioOutput::Start(voice);
  // An empty clip has no frame to read, and its zero length would break the wrap in Mix.
  if (!voice.clip || voice.clip->Frames() == 0) return;
  std::lock_guard lock(mutex_);
  playing_.push_back({voice, 0.0});
}

void SdlAudioOutput::Stop(const engine::Voice& voice) {
  engine::NullAudioOutput::Stop(voice);
  Remove(voice.id);
}

void SdlAudioOutput::Ended(const engine::Voice& voice) { Remove(voice.id); }

void SdlAudioOutput::Changed(const engine::Voice& voice) {
  std::lock_guard lock(mutex_);
  for (Playing& playing : playing_)
    if (playing.voice.id == voice.id) {
      // The play position stays as it is, so a voice resumes where it was held.
      playing.voice.volume = voice.volume;
      playing.voice.paused = voice.paused;
    }
}

void SdlAudioOutput::SetGlobal(bool paused, float volume) {
  std::lock_guard lock(mutex_);
  listenerPaused_ = paused;
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioOutput::Remove(engine::VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(playing_, [id](const Playing& playing) { return playing.voice.id == id; });
}

std::size_t SdlAudioOutput::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return playing_.size();
}

void SdlAudioOutput::Mix(float* out, int frames) {
  // Voices are added on top of each other, so the buffer has to start silent.
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mutex_);
  for (Playing& playing : playing_) {
    const engine::Voice& voice = playing.voice;
    if (voice.paused || (listenerPaused_ && !voice.ignoreGlobalPause)) continue;
    const engine::AudioClip& clip = *voice.clip;
    const auto& samples = clip.Samples();
    const auto length = static_cast<double>(clip.Frames());
    const int channels = clip.Channels();
    // Source frames per output frame: a 24000 Hz clip at a rate of 48000 moves 0.5 each time.
    const double step = static_cast<double>(clip.SampleRate()) / static_cast<double>(rate_);
    const float gain = voice.volume * listenerVolume_ / 32768.0f;
    for (int i = 0; i < frames; ++i) {
      if (playing.position >= length) {
        if (!voice.loop) break;
        // Keeps the overshoot, so loops do not drift: with length 100, position 100.5 becomes 0.5.
        playing.position = std::fmod(playing.position, length);
      }
      // linear interpolation between the two nearest source frames
      const auto index = static_cast<std::size_t>(playing.position);
      // After the last frame a loop blends into the first one; a single play holds the last.
      const std::size_t next = index + 1 < clip.Frames() ? index + 1 : (voice.loop ? 0 : index);
      const auto t = static_cast<float>(playing.position - static_cast<double>(index));
      for (int c = 0; c < 2; ++c) {
        // A mono clip feeds channel 0 to both sides; beyond two channels, only the first two are
        // heard.
        const std::size_t channel = static_cast<std::size_t>(std::min(c, channels - 1));
        const float a = samples[index * static_cast<std::size_t>(channels) + channel];
        const float b = samples[next * static_cast<std::size_t>(channels) + channel];
        out[2 * i + c] += (a + (b - a) * t) * gain;
      }
      playing.position += step;
    }
  }
  // a voice past its end stays silent until its source reports it ended
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace render
