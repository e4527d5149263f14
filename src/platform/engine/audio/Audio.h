#pragma once
// Sound: clips loaded from WAV files, audio sources on scene objects, the global listener
// pause and volume, and the output that makes them heard.
//
// Sources keep their own playback position, advanced at the end of each frame by the real
// (unscaled) frame time, so `IsPlaying()` and the trace are the same on every machine and
// without a sound device. The output only mirrors what the sources do.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/content/Assets.h"
#include "platform/engine/objects/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// PCM sound decoded from a RIFF/WAVE file (8- or 16-bit, mono or stereo).
class AudioClip {
 public:
  /// Parses WAV bytes; null, with one problem in `report`, for anything it does not accept.
  static std::shared_ptr<const AudioClip> Parse(const std::string& bytes, const std::string& path,
                                                ContentReport& report);
  /// The clip at `path` under content/, read once and cached; null and one error line when
  /// the file is missing or malformed.
  static std::shared_ptr<const AudioClip> Load(std::string_view path);

  /// The asset path it was loaded from.
  const std::string& Path() const { return path_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  /// Length in seconds.
  float Length() const;
  /// Interleaved 16-bit samples (8-bit files are widened).
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  AudioClip() = default;
  std::string path_;
  int channels_ = 1;
  int sampleRate_ = 0;
  std::vector<std::int16_t> samples_;
};

/// A clip named in content by its path ("audio/siren.wav").
using AudioClipRef = std::shared_ptr<const AudioClip>;

using VoiceId = std::uint64_t;

/// One sound being played: a source's clip or a one-shot on a source.
struct Voice {
  VoiceId id = 0;
  AudioClipRef clip;
  bool oneShot = false;
  bool loop = false;
  bool ignoreGlobalPause = false;
  bool paused = false;
  /// The source's volume, 0 while muted, times the one-shot's scale.
  float volume = 1.0f;
  /// Hierarchy path of the source's object.
  std::string object;
};

/// What makes sources heard: the windowed game's mixer, or the null output of headless runs.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// A voice starts at the beginning of its clip.
  virtual void Start(const Voice& voice) = 0;
  /// The game stopped a voice before its end (or its source was switched off).
  virtual void Stop(const Voice& voice) = 0;
  /// A voice is over without being stopped: it played to its end, or its source restarted.
  virtual void Ended(const Voice& voice) = 0;
  /// A voice's volume or its own pause changed.
  virtual void Changed(const Voice& voice) = 0;
  /// The global pause (voices that ignore it keep playing) and the global volume.
  virtual void SetGlobal(bool paused, float volume) = 0;
};

/// Plays nothing; reports starts and stops to the trace as "sound" records
/// ({"action": "play" | "one-shot" | "stop", "clip": path, "object": path}).
class NullAudioOutput : public AudioOutput {
 public:
  void Start(const Voice& voice) override;
  void Stop(const Voice& voice) override;
  void Ended(const Voice&) override {}
  void Changed(const Voice&) override {}
  void SetGlobal(bool, float) override {}
};

namespace Audio {
/// Chosen by the program; null restores the default null output.
void SetOutput(std::shared_ptr<AudioOutput> output);
AudioOutput& Output();
}  // namespace Audio

/// Plays a clip on its object. Switching the source (or its object) off stops it; with
/// `playOnEnable` it starts each time it is switched on.
class AudioSource : public Behaviour {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnEnable = true;
  bool mute = false;
  /// Keeps playing through the global pause (menu sounds of a paused game).
  bool ignoreGlobalPause = false;

  /// Starts `clip` from its beginning, restarting it when already playing. Without a clip it
  /// does nothing; on a switched-off source it writes a warning and does nothing.
  void Play();
  /// Stops the clip and this source's one-shots.
  void Stop();
  void Pause();
  void UnPause();
  /// Playing the clip: started, not stopped or paused, and (unless looping) not yet at its end.
  bool IsPlaying() const;
  /// Seconds into the clip.
  float GetTime() const;
  /// Plays `shot` once over whatever the source plays, at the source's volume times `volumeScale`.
  void PlayOnce(const AudioClipRef& shot, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<AudioSource>& t);

 private:
  friend class AudioService;
  struct Playback {
    Voice voice;
    float scale = 1.0f;
    double time = 0.0;
    std::uint64_t startFrame = 0;  // advances only in the frames after this one
  };
  bool CanPlay(const AudioClipRef& played) const;
  Playback Begin(const AudioClipRef& played, bool oneShot, float scale);
  float VolumeFor(float scale) const { return mute ? 0.0f : volume * scale; }
  /// Moves one voice on by `seconds`; false once it has ended.
  bool Step(Playback& playback, double seconds, std::uint64_t frame);
  /// Moves every voice on; false once nothing is left to play.
  bool Advance(double seconds, std::uint64_t frame);
  void SetPaused(bool paused);

  std::unique_ptr<Playback> main_;
  std::vector<Playback> oneShots_;
};

/// The global pause and volume of every source in the current world.
class GlobalAudio : public Component {
 public:
  static void SetPause(bool paused);
  static bool IsPaused();
  /// Clamped to [0, 1].
  static void SetVolume(float volume);
  static float GetVolume();
  /// The global pause as calls a scene can bind (a panel that stops the game).
  void Pause() { SetPause(true); }
  void UnPause() { SetPause(false); }

  static void Describe(TypeBuilder<GlobalAudio>& t);
};

}  // namespace engine
