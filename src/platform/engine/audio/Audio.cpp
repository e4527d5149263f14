/*
 * Decodes WAV bytes into 16-bit clips and runs the voices that audio sources play. Parse walks the
 * file's chunks and copies samples once the format has passed its checks. Play and PlayOnce build
 * a voice through Begin, which lists the source with the current world's AudioService and tells
 * the output. At the end of a frame the service's Tick calls Advance on the listed sources, and
 * Step moves each voice's time on and reports changes and endings. Positions live in the sources,
 * the global pause and volume in the service; nothing is read back from the output.
 */
#include "platform/engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/trace/Log.h"
#include "platform/engine/trace/Trace.h"

namespace engine {

// --- clips ------------------------------------------------------------------------------

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxSampleRate = 384000;
// float noise of summed frame times must not keep a clip alive for an extra frame
constexpr double kTimeEpsilon = 1e-6;

// Builds the value from the last byte down, so the bytes 44 AC 00 00 (hex) give 0xAC44 = 44100.
// There is no range check: the caller must know that offset + count lies inside the bytes.
std::uint32_t ReadLittle(const std::string& bytes, std::size_t offset, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}

struct WavFormat {
  std::uint16_t format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

// The reason the format is not one we play, or "".
std::string CheckFormat(const WavFormat& f) {
  if (f.format != kFormatPcm) return "unsupported encoding " + std::to_string(f.format) + " (only PCM)";
  if (f.channels != 1 && f.channels != 2) return std::to_string(f.channels) + " channels (only mono or stereo)";
  if (f.bits != 8 && f.bits != 16) return std::to_string(f.bits) + "-bit samples (only 8 or 16)";
  if (f.sampleRate == 0 || f.sampleRate > kMaxSampleRate) return "sample rate " + std::to_string(f.sampleRate);
  // A frame is one sample per channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes. As channels and
  // bits are already checked, a format that passes has a non-zero blockAlign, which ReadChunks
  // divides by.
  if (f.blockAlign != f.channels * f.bits / 8) return "block size " + std::to_string(f.blockAlign) + " does not match";
  return {};
}

std::string ReadFormat(const std::string& bytes, std::size_t body, std::uint32_t size, WavFormat& f) {
  // The reads below reach body + 16, and ReadChunks has already made sure that size bytes follow
  // body.
  if (size < 16) return "format chunk of " + std::to_string(size) + " bytes is too short";
  f.format = static_cast<std::uint16_t>(ReadLittle(bytes, body, 2));
  f.channels = static_cast<std::uint16_t>(ReadLittle(bytes, body + 2, 2));
  f.sampleRate = ReadLittle(bytes, body + 4, 4);
  f.blockAlign = static_cast<std::uint16_t>(ReadLittle(bytes, body + 12, 2));
  f.bits = static_cast<std::uint16_t>(ReadLittle(bytes, body + 14, 2));
  // the extensible header carries the real encoding in its sub-format
  if (f.format == kFormatExtensible) {
    if (size < 40) return "extensible format chunk of " + std::to_string(size) + " bytes is too short";
    f.format = static_cast<std::uint16_t>(ReadLittle(bytes, body + 24, 2));
  }
  return CheckFormat(f);
}

// Walks the chunks; fills `format` and the data span, or returns why it cannot.
std::string ReadChunks(const std::string& bytes, WavFormat& format, std::size_t& dataAt, std::size_t& dataSize) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return "not a RIFF/WAVE file";
  bool haveFormat = false;
  std::size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::string id = bytes.substr(offset, 4);
    const std::uint32_t size = ReadLittle(bytes, offset + 4, 4);
    const std::size_t body = offset + 8;
    // Compares with the bytes that are left instead of adding size to body, so a huge size cannot
    // overflow. The loop condition keeps body within the file, so the subtraction cannot wrap
    // either.
    if (size > bytes.size() - body)
      return "chunk \"" + id + "\" at byte " + std::to_string(offset) + " runs past the end of the file (truncated)";
    if (id == "fmt ") {
      if (std::string reason = ReadFormat(bytes, body, size, format); !reason.empty()) return reason;
      haveFormat = true;
    } else if (id == "data") {
      // Without a format blockAlign is still 0 and the remainder below would divide by zero.
      if (!haveFormat) return "sample data before the format chunk";
      if (size % format.blockAlign != 0) return "sample data ends inside a frame";
      dataAt = body;
      dataSize = size;
      return {};
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after
    // body. Chunks with other ids are skipped this way.
    offset = body + size + (size & 1u);  // chunks are padded to an even length
  }
  return haveFormat ? "no sample data (truncated)" : "no format chunk (truncated)";
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Parse(const std::string& bytes, const std::string& path,
                                                  ContentReport& report) {
  WavFormat format;
  std::size_t dataAt = 0, dataSize = 0;
  if (std::string reason = ReadChunks(bytes, format, dataAt, dataSize); !reason.empty()) {
    report.Add(path, "", "bad WAV file: " + reason);
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip(new AudioClip);
  clip->path_ = path;
  clip->channels_ = format.channels;
  clip->sampleRate_ = static_cast<int>(format.sampleRate);
  const std::size_t bytesPerSample = format.bits / 8;
  // Divides evenly, because the data is a whole number of frames. An empty data chunk gives a clip
  // with no frames and length 0.
  clip->samples_.resize(dataSize / bytesPerSample);
  for (std::size_t i = 0; i < clip->samples_.size(); ++i) {
    const std::size_t at = dataAt + i * bytesPerSample;
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512. 16-bit samples are already signed and keep their bits.
    clip->samples_[i] =
        format.bits == 8
            ? static_cast<std::int16_t>((static_cast<int>(static_cast<unsigned char>(bytes[at])) - 128) * 256)
            : static_cast<std::int16_t>(ReadLittle(bytes, at, 2));
  }
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) { return LoadAsset<AudioClip>(path); }

// The sample rate is not zero, since CheckFormat refuses that. 22050 frames at 44100 give 0.5.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate_); }

// --- output ----------------------------------------------------------------------------

namespace {
void TraceSound(const char* action, const Voice& voice) {
  Trace::Emit("sound", {{"action", action}, {"clip", voice.clip ? voice.clip->Path() : ""}, {"object", voice.object}});
}

// Created on first use and never null, because SetOutput swaps a null for a new null output.
// Output() relies on this when it dereferences.
std::shared_ptr<AudioOutput>& CurrentOutput() {
  static std::shared_ptr<AudioOutput> output = std::make_shared<NullAudioOutput>();
  return output;
}
}  // namespace

void NullAudioOutput::Start(const Voice& voice) { TraceSound(voice.oneShot ? "one-shot" : "play", voice); }
void NullAudioOutput::Stop(const Voice& voice) { TraceSound("stop", voice); }

namespace Audio {
void SetOutput(std::shared_ptr<AudioOutput> output) {
  CurrentOutput() = output ? std::move(output) : std::make_shared<NullAudioOutput>();
}
AudioOutput& Output() { return *CurrentOutput(); }
}  // namespace Audio

// --- the world's sources ---------------------------------------------------------------

/// The global pause and volume and the sources that have something to play, advanced after each frame.
class AudioService : public WorldService {
 public:
  // The hook holds a plain this, so the service must stay alive and in place for as long as the
  // world can run it.
  explicit AudioService(World& world) : world_(world) {
    world.AddEndOfFrameHook([this] { Tick(); });
  }

  // A source is listed once however many voices it has; listed twice, its time would run at double
  // speed.
  void Track(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(&source)) == sources_.end())
      sources_.emplace_back(&source);
  }

  void SetGlobal(bool paused, float volume) {
    paused_ = paused;
    volume_ = volume;
    // The hold is merged in only here, so the game's own pause and volume survive it. The volume
    // goes to 0 as well because voices that ignore the global pause would otherwise still sound.
    Audio::Output().SetGlobal(paused_ || held_, held_ ? 0.0f : volume_);
  }
  bool Paused() const { return paused_; }
  float Volume() const { return volume_; }

 private:
  void Tick() {
    // a held game is silent, every sound kept where it stood, menu sounds too
    if (world_.IsGameHeld() != held_) {
      held_ = world_.IsGameHeld();
      SetGlobal(paused_, volume_);
    }
    if (held_) return;
    const double seconds = world_.Time().realFrameSeconds;
    const std::uint64_t frame = world_.Time().frameNumber;
    // A source leaves the list when its object is gone or it has nothing left to play; Begin lists
    // it again. The list is being compacted while Advance runs, so an output must not start a
    // sound from Ended or Changed.
    std::erase_if(sources_, [&](const Ref<AudioSource>& ref) {
      AudioSource* source = ref.Get();
      if (!source) return true;
      // A globally paused source stays listed without moving, so it resumes from the same
      // position.
      if (paused_ && !source->ignoreGlobalPause) return false;
      return !source->Advance(seconds, frame);
    });
  }

  World& world_;
  std::vector<Ref<AudioSource>> sources_;
  bool paused_ = false;
  bool held_ = false;
  float volume_ = 1.0f;
};

namespace {
AudioService& Service() { return World::Current().Service<AudioService>(); }
// Ids start at 1 and are shared by all worlds, so the default id 0 never belongs to a started
// voice.
VoiceId NextVoiceId() {
  static VoiceId next = 0;
  return ++next;
}
}  // namespace

AudioSource::Playback AudioSource::Begin(const AudioClipRef& played, bool oneShot, float scale) {
  Playback playback;
  playback.voice.id = NextVoiceId();
  playback.voice.clip = played;
  playback.voice.oneShot = oneShot;
  playback.voice.loop = !oneShot && loop;
  playback.voice.ignoreGlobalPause = ignoreGlobalPause;
  playback.voice.volume = VolumeFor(scale);
  playback.voice.object = GetTransform().Path();
  playback.scale = scale;
  playback.startFrame = World::Current().Time().frameNumber;
  Service().Track(*this);
  // The voice sits in a local that the callers then move into main_ or oneShots_, so an output has
  // to remember its id and not its address.
  Audio::Output().Start(playback.voice);
  return playback;
}

bool AudioSource::CanPlay(const AudioClipRef& played) const {
  if (!played) return false;
  // enabled on an active object is enough: a parent's OnCreate may play a child's source
  // before that source's own OnEnable has run
  if (IsEnabled() && GetSceneObject().IsActiveInHierarchy()) return true;
  Log::Warning("AudioSource on \"" + GetTransform().Path() + "\" is switched off and cannot play " + played->Path());
  return false;
}

// The old voice is reported as ended before the new one starts, and the new one is unpaused even
// if the old one was paused. One-shots carry on.
void AudioSource::Play() {
  if (!CanPlay(clip)) return;
  if (main_) Audio::Output().Ended(main_->voice);
  main_ = std::make_unique<Playback>(Begin(clip, false, 1.0f));
}

void AudioSource::PlayOnce(const AudioClipRef& shot, float volumeScale) {
  if (!CanPlay(shot)) return;
  oneShots_.push_back(Begin(shot, true, volumeScale));
}

// Does nothing when no voice is left, so it can be called twice. The source stays listed until the
// next Tick finds it empty.
void AudioSource::Stop() {
  if (main_) Audio::Output().Stop(main_->voice);
  main_.reset();
  for (const Playback& shot : oneShots_) Audio::Output().Stop(shot.voice);
  oneShots_.clear();
}

// Reaches the voices that exist now; a one-shot started later is not paused. Voices already in the
// wanted state cause no Changed call.
void AudioSource::SetPaused(bool paused) {
  auto apply = [paused](Playback& playback) {
    if (playback.voice.paused == paused) return;
    playback.voice.paused = paused;
    Audio::Output().Changed(playback.voice);
  };
  if (main_) apply(*main_);
  for (Playback& shot : oneShots_) apply(shot);
}

void AudioSource::Pause() { SetPaused(true); }
void AudioSource::UnPause() { SetPaused(false); }

// Looks at the main clip alone: one-shots do not count, and the global pause does not make it
// false.
bool AudioSource::IsPlaying() const { return main_ && !main_->voice.paused; }

float AudioSource::GetTime() const { return main_ ? static_cast<float>(main_->time) : 0.0f; }

bool AudioSource::Step(Playback& playback, double seconds, std::uint64_t frame) {
  Voice& voice = playback.voice;
  const float wanted = VolumeFor(playback.scale);
  const bool wantLoop = !voice.oneShot && loop;
  // Comes before the pause check, so that edits to volume, mute or loop reach the output even
  // while the voice itself is paused.
  if (voice.volume != wanted || voice.loop != wantLoop) {
    voice.volume = wanted;
    voice.loop = wantLoop;
    Audio::Output().Changed(voice);
  }
  // A voice started in frame 100 skips that frame's Tick and first moves in frame 101, so time
  // before its start is not counted.
  if (voice.paused || frame <= playback.startFrame) return true;
  playback.time += seconds;
  const double length = voice.clip->Length();
  if (playback.time + kTimeEpsilon < length) return true;
  // Takes off whole lengths, so one long frame may pass several loops: at 5.5 s in a 2 s clip, 2
  // loops go and 1.5 s remain. When the tolerance counts a loop slightly early, the result is just
  // below zero and is raised to 0.
  if (voice.loop) {
    // an empty clip loops in place
    playback.time = length > 0.0
                        ? std::max(0.0, playback.time - std::floor((playback.time + kTimeEpsilon) / length) * length)
                        : 0.0;
    return true;
  }
  Audio::Output().Ended(voice);
  return false;
}

// Step has already reported the end of a voice that is dropped here. Paused voices count as left
// to play, so their source stays listed.
bool AudioSource::Advance(double seconds, std::uint64_t frame) {
  if (main_ && !Step(*main_, seconds, frame)) main_.reset();
  std::erase_if(oneShots_, [&](Playback& shot) { return !Step(shot, seconds, frame); });
  return main_ || !oneShots_.empty();
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

// The position is lost, so switching the source on again starts from the beginning or, without
// playOnEnable, stays silent.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnEnable", &AudioSource::playOnEnable);
  t.Field("mute", &AudioSource::mute);
  t.Field("ignoreGlobalPause", &AudioSource::ignoreGlobalPause);
  t.Operation("Play", &AudioSource::Play);
  t.Operation("Stop", &AudioSource::Stop);
  t.Operation("Pause", &AudioSource::Pause);
  t.Operation("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER_COMPONENT(AudioSource)

// --- global audio ----------------------------------------------------------------------

void GlobalAudio::SetPause(bool paused) {
  // The trace records changes only, while the output is told on every call.
  if (paused != Service().Paused()) Trace::Emit("audio", {{"paused", paused}});
  Service().SetGlobal(paused, Service().Volume());
}
bool GlobalAudio::IsPaused() { return Service().Paused(); }
void GlobalAudio::SetVolume(float volume) {
  // NaN is the one value not equal to itself; it becomes 0 here because clamp would let it
  // through.
  Service().SetGlobal(Service().Paused(), volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f);
}
float GlobalAudio::GetVolume() { return Service().Volume(); }

void GlobalAudio::Describe(TypeBuilder<GlobalAudio>& t) {
  t.Operation("Pause", &GlobalAudio::Pause);
  t.Operation("UnPause", &GlobalAudio::UnPause);
}

ENGINE_REGISTER_COMPONENT(GlobalAudio)

}  // namespace engine
