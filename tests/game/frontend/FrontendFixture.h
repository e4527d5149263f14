#pragma once
// A game world whose scene list holds empty stand-ins of the menu, loading and game scenes
// (so scene changes can be watched), with a sound manager whose button and instruction
// sounds are counted from the trace.
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "game/frontend/SoundManager.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/content/Scenes.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Trace.h"

namespace gametest {

/// A short 16-bit mono WAV clip made in memory; `path` is the name the trace shows.
inline engine::AudioClipRef MakeClip(const std::string& path) {
  auto put = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const std::string samples(800, '\0');
  std::string wav = "RIFF";
  put(wav, 36 + static_cast<std::uint32_t>(samples.size()), 4);
  wav += "WAVEfmt ";
  put(wav, 16, 4);
  put(wav, 1, 2);      // PCM
  put(wav, 1, 2);      // mono
  put(wav, 8000, 4);   // sample rate
  put(wav, 16000, 4);  // byte rate
  put(wav, 2, 2);      // block align
  put(wav, 16, 2);     // bits
  wav += "data";
  put(wav, static_cast<std::uint32_t>(samples.size()), 4);
  engine::ContentReport report;
  return engine::AudioClip::Parse(wav + samples, path, report);
}

class FrontendTest : public GameTest {
 protected:
  FrontendTest() : previousContent_(engine::ContentDirectory()) {
    engine::SetContentDirectory(CITYPATROL_TEST_DATA_DIR "/frontend");
    listener_ = engine::Trace::AddListener([this](const std::string& kind, const engine::Json& fields) {
      if (kind == "url") urls.push_back(fields.value("url", ""));
      if (kind != "sound" || fields.value("action", "") != "play") return;
      const std::string clip = fields.value("clip", "");
      if (clip == "click.wav") ++buttonSounds;
      if (clip == "letter.wav") letterSounds.push_back(engine::Time::RealSinceStart());
    });
    engine::SceneObject& object = engine::SceneObject::Create("Sound Manager");
    sounds = &object.Add<game::SoundManager>();
    sounds->ButtonSound = &Source(object, "click.wav");
    sounds->InstructionSound = &Source(object, "letter.wav");
    Forget();
  }
  ~FrontendTest() override {
    engine::Trace::RemoveListener(listener_);
    engine::SetContentDirectory(previousContent_);
  }

  /// Drops what the set-up logged and played.
  void Forget() {
    errors.clear();
    infos.clear();
    buttonSounds = 0;
    letterSounds.clear();
  }

  /// The active scene after the frame in which a queued load takes effect.
  std::string SceneAfterFrame() {
    Frames(1);
    return engine::Scenes::Active().name;
  }

  game::SoundManager* sounds = nullptr;
  int buttonSounds = 0;
  /// Real time at which each instruction sound started.
  std::vector<double> letterSounds;
  std::vector<std::string> urls;

 private:
  static engine::AudioSource& Source(engine::SceneObject& object, const std::string& clip) {
    auto& source = object.Add<engine::AudioSource>();
    source.playOnEnable = false;
    source.clip = MakeClip(clip);
    return source;
  }

  std::filesystem::path previousContent_;
  int listener_ = 0;
};

}  // namespace gametest
