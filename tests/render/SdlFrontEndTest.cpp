// The SDL side without a device or a window: the mixer and the names keys and controller
// buttons are fed under.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/engine/content/ContentReport.h"
#include "platform/engine/input/Input.h"
#include "platform/render/SdlAudioOutput.h"
#include "platform/render/SdlInput.h"

namespace {

// A mono 16-bit WAV of `frames` samples of one value at `rate`.
engine::AudioClipRef Clip(int frames, std::int16_t value, int rate = 48000) {
  // The four zeros hold the place of the RIFF size, which is known only once the samples are in.
  std::string bytes = "RIFF0000WAVEfmt ";
  // Copies the number's bytes in the machine's own order, which is the order WAV wants on a
  // little-endian machine.
  auto put32 = [&](std::uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [&](std::uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
  put32(16);
  // Format 1 is plain PCM, and the next field is the single channel.
  put16(1);
  put16(1);
  put32(static_cast<std::uint32_t>(rate));
  // Bytes per second: each mono frame is one 16-bit sample, so two bytes.
  put32(static_cast<std::uint32_t>(rate * 2));
  put16(2);
  put16(16);
  bytes += "data";
  put32(static_cast<std::uint32_t>(frames * 2));
  for (int i = 0; i < frames; ++i) put16(static_cast<std::uint16_t>(value));
  // The RIFF size leaves out the first eight bytes. For 100 frames the file is 44 + 200 = 244
  // bytes and the field says 236.
  const std::uint32_t riff = static_cast<std::uint32_t>(bytes.size() - 8);
  std::memcpy(bytes.data() + 4, &riff, 4);
  engine::ContentReport report;
  auto clip = engine::AudioClip::Parse(bytes, "test.wav", report);
  EXPECT_TRUE(clip) << (report.Problems().empty() ? "" : report.Problems()[0].ToString());
  return clip;
}

engine::Voice VoiceOf(engine::VoiceId id, engine::AudioClipRef clip, float volume, bool loop) {
  engine::Voice voice;
  voice.id = id;
  voice.clip = std::move(clip);
  voice.volume = volume;
  voice.loop = loop;
  voice.object = "Speaker";
  return voice;
}

// The left channel of the next `frames` mixed frames.
std::vector<float> Left(render::SdlAudioOutput& mixer, int frames) {
  // Mixed frames are interleaved left and right, so the left samples are at the even places. Each
  // call also moves the voices on by `frames`, so the order of calls matters to the tests.
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  mixer.Mix(stereo.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) left.push_back(stereo[static_cast<std::size_t>(i) * 2]);
  return left;
}

TEST(SdlAudioOutputTest, MixesVoicesAtTheirVolumesThroughPausesAndStops) {
  render::SdlAudioOutput mixer(48000);
  const auto loud = Clip(100, 16384);  // half scale
  mixer.Start(VoiceOf(1, loud, 0.5f, true));
  // 16384 / 32768 is 0.5, so the two voices add up to 0.5 x 0.5 + 0.5 x 1 = 0.75. This one has 100
  // frames and does not loop, so the second reading, 160 frames in, finds only the 0.25 of the
  // looping voice.
  mixer.Start(VoiceOf(2, loud, 1.0f, false));
  EXPECT_NEAR(Left(mixer, 10)[5], 0.75f, 1e-3f);
  // the one-off voice plays out; the looping one carries on
  EXPECT_NEAR(Left(mixer, 200)[150], 0.25f, 1e-3f);

  mixer.SetGlobal(true, 1.0f);
  EXPECT_NEAR(Left(mixer, 10)[5], 0.0f, 1e-6f);
  auto menu = VoiceOf(3, loud, 1.0f, true);
  menu.ignoreGlobalPause = true;
  mixer.Start(menu);
  EXPECT_NEAR(Left(mixer, 10)[5], 0.5f, 1e-3f) << "a menu sound plays through the global pause";
  // The pause is lifted and everything is halved: (0.25 + 0.5) x 0.5 = 0.375.
  mixer.SetGlobal(false, 0.5f);
  EXPECT_NEAR(Left(mixer, 10)[5], 0.375f, 1e-3f);

  auto paused = VoiceOf(3, loud, 1.0f, true);
  paused.paused = true;
  // The voice is matched by its id, 3, not by the object passed. With it paused, 0.25 x 0.5 =
  // 0.125 is left.
  mixer.Changed(paused);
  EXPECT_NEAR(Left(mixer, 10)[5], 0.125f, 1e-3f);
  mixer.Stop(VoiceOf(1, loud, 0.5f, true));
  mixer.Ended(VoiceOf(2, loud, 1.0f, false));
  mixer.Stop(paused);
  EXPECT_EQ(mixer.VoiceCount(), 0u);
  EXPECT_NEAR(Left(mixer, 10)[5], 0.0f, 1e-6f);
}

TEST(SdlAudioOutputTest, ClipsAtOtherRatesKeepTheirLengthAndLoudVoicesClip) {
  render::SdlAudioOutput mixer(48000);
  mixer.Start(VoiceOf(1, Clip(240, 30000, 24000), 1.0f, false));  // 10 ms at half the rate
  // This clip ends after 200 frames. At frame 100 both sound and their sum of about 1.83 is held
  // at 1; at 470 only the resampled one is left, and by 590 it has ended too.
  mixer.Start(VoiceOf(2, Clip(200, 30000), 1.0f, false));
  const auto left = Left(mixer, 600);
  EXPECT_FLOAT_EQ(left[100], 1.0f) << "two loud voices clip instead of wrapping";
  EXPECT_NEAR(left[470], 30000.0f / 32768.0f, 1e-3f) << "the half-rate clip lasts 480 frames here";
  EXPECT_FLOAT_EQ(left[590], 0.0f);
}

TEST(SdlInputTest, KeysAndControllerButtonsUseTheEngineNames) {
  struct Case {
    SDL_Scancode key;
    const char* name;
  };
  const Case cases[] = {{SDL_SCANCODE_W, "W"},        {SDL_SCANCODE_A, "A"},         {SDL_SCANCODE_0, "0"},
                        {SDL_SCANCODE_1, "1"},        {SDL_SCANCODE_F12, "F12"},     {SDL_SCANCODE_SPACE, "Space"},
                        {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_UP, "UpArrow"}, {SDL_SCANCODE_LEFT, "LeftArrow"},
                        {SDL_SCANCODE_RCTRL, "RightControl"}, {SDL_SCANCODE_KP_ENTER, "Return"}};
  for (const Case& c : cases) EXPECT_STREQ(render::EngineKeyName(c.key), c.name);
  EXPECT_EQ(render::EngineKeyName(SDL_SCANCODE_CAPSLOCK), nullptr);
  // Goes through every scancode, so a name added to the table that the engine does not know fails
  // here and not as a key that does nothing.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
    if (const char* name = render::EngineKeyName(static_cast<SDL_Scancode>(code))) {
      EXPECT_TRUE(engine::Input::IsKeyName(name)) << name;
    }
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    if (const char* name = render::ControllerKeyName(static_cast<SDL_GameControllerButton>(button))) {
      EXPECT_TRUE(engine::Input::IsKeyName(name)) << name;
    }
  EXPECT_STREQ(render::ControllerKeyName(SDL_CONTROLLER_BUTTON_A), "F");
  EXPECT_STREQ(render::ControllerKeyName(SDL_CONTROLLER_BUTTON_START), "Escape");
}

}  // namespace
