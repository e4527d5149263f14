/*
 * Checks audio from wave bytes to playing sources. The helpers build wave files in memory, valid
 * by default and broken on request, and the clip tests parse them. The AudioTest fixture adds a
 * temporary folder and a trace listener that turns sound events into lines such as "play
 * audio/short.wav Speaker", and steps its world in 0.02 s frames. Two tests put their own
 * AudioOutput in place to see what a device would be told.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/Content.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/TypeRegistry.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/trace/Trace.h"

using namespace engine;

namespace {

// Appends the lowest byte first, as wave files store numbers: 1600 in 4 bytes becomes 40 06 00 00
// in hex.
void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The declared size is passed apart from the body so that a test can make the two disagree. An odd
// body gets a padding byte that the size leaves out: "abc" with size 3 takes 4 bytes.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t declared) {
  std::string out = id;
  PutLittle(out, declared, 4);
  out += body;
  if (body.size() % 2) out += '\0';
  return out;
}

// The defaults describe a valid clip, so a case changes just the field it is about.
struct WavSpec {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  std::string samples = std::string(1600, '\0');  // 0.1 s of 16-bit mono at 8 kHz
  std::string extraChunk;                         // placed between the format and the data
  int dataSizeChange = 0;                         // declared data size minus the real one
  int blockAlignChange = 0;
};

// Gives the 16 bytes of a plain format chunk. With the defaults the frame size is 1 * 16 / 8 = 2
// and the byte rate 8000 * 2 = 16000; blockAlignChange shifts both.
std::string FormatBody(const WavSpec& s) {
  std::string body;
  const std::uint16_t align = static_cast<std::uint16_t>(s.channels * s.bits / 8 + s.blockAlignChange);
  PutLittle(body, s.format, 2);
  PutLittle(body, s.channels, 2);
  PutLittle(body, s.rate, 4);
  PutLittle(body, s.rate * align, 4);
  PutLittle(body, align, 2);
  PutLittle(body, s.bits, 2);
  return body;
}

// The size after RIFF counts the 4 letters of WAVE and the chunks, but not the first 8 bytes. With
// the defaults the samples begin at byte 44, from 12 + 8 + 16 + 8, and the tests that cut a file
// short rely on this layout.
std::string Wav(const WavSpec& s) {
  std::string chunks = Chunk("fmt ", FormatBody(s), 16) + s.extraChunk +
                       Chunk("data", s.samples, static_cast<std::uint32_t>(s.samples.size() + s.dataSizeChange));
  std::string out = "RIFF";
  PutLittle(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
  return out + "WAVE" + chunks;
}

// Grows the 16 byte format body to the 40 bytes of the extensible form: 16 + 2 + 2 + 4 + 2 + 14.
// The format tag becomes 0xFFFE, low byte first, and the real format moves to the first two bytes
// of the sub-format, 1 for PCM and 3 for float.
std::string Extensible(std::uint16_t subFormat) {
  WavSpec s;
  std::string body = FormatBody(s);
  body.replace(0, 2, "\xFE\xFF", 2);
  PutLittle(body, 22, 2);  // extension size
  PutLittle(body, 16, 2);  // valid bits
  PutLittle(body, 0, 4);   // channel mask
  PutLittle(body, subFormat, 2);
  body += std::string(14, '\0');  // rest of the sub-format id
  std::string chunks = Chunk("fmt ", body, 40) + Chunk("data", s.samples, 1600);
  std::string out = "RIFF";
  PutLittle(out, static_cast<std::uint32_t>(4 + chunks.size()), 4);
  return out + "WAVE" + chunks;
}

TEST(AudioClipTest, ParsesPcmWavesAndRejectsEverythingElseWithOneProblem) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // nullptr: parses
  };
  auto with = [](auto change) {
    WavSpec s;
    change(s);
    return Wav(s);
  };
  std::string cutShort = Wav({});
  cutShort.resize(cutShort.size() - 100);
  // The cuts follow the layout: 30 bytes end inside the format chunk, 36 end right after it, so no
  // data chunk is seen. Half a frame adds one byte to 1600, and 1601 does not divide by the 2 byte
  // frame. The last RIFF string needs its length of 12 given, as its zero bytes would otherwise
  // end it early.
  const std::vector<Case> cases = {
      {"16-bit mono", Wav({}), nullptr},
      {"8-bit stereo", with([](WavSpec& s) { s.bits = 8, s.channels = 2; }), nullptr},
      {"odd extra chunk", with([](WavSpec& s) { s.extraChunk = Chunk("LIST", "abc", 3); }), nullptr},
      {"extensible PCM", Extensible(1), nullptr},
      {"empty", "", "not a RIFF/WAVE file"},
      {"text file", std::string("RIFF....AVI LIST"), "not a RIFF/WAVE file"},
      {"float samples", with([](WavSpec& s) { s.format = 3; }), "only PCM"},
      {"extensible float", Extensible(3), "only PCM"},
      {"24-bit", with([](WavSpec& s) { s.bits = 24; }), "only 8 or 16"},
      {"three channels", with([](WavSpec& s) { s.channels = 3; }), "only mono or stereo"},
      {"no sample rate", with([](WavSpec& s) { s.rate = 0; }), "sample rate 0"},
      {"wrong block size", with([](WavSpec& s) { s.blockAlignChange = 1; }), "block size"},
      {"data cut short", cutShort, "truncated"},
      {"header only", Wav({}).substr(0, 30), "truncated"},
      {"no data chunk", Wav({}).substr(0, 36), "no sample data"},
      {"half a frame", with([](WavSpec& s) { s.samples += '\0'; }), "inside a frame"},
      {"data before format", std::string("RIFF\x10\0\0\0WAVE", 12) + Chunk("data", "ab", 2), "before the format"},
  };
  for (const Case& c : cases) {
    ContentReport report;
    const AudioClipRef clip = AudioClip::Parse(c.bytes, "audio/test.wav", report);
    if (!c.problem) {
      EXPECT_TRUE(clip && report.Ok()) << c.name;
      continue;
    }
    EXPECT_EQ(clip, nullptr) << c.name;
    ASSERT_EQ(report.Problems().size(), 1u) << c.name;
    EXPECT_EQ(report.Problems()[0].file, "audio/test.wav");
    EXPECT_NE(report.Problems()[0].reason.find(c.problem), std::string::npos)
        << c.name << ": " << report.Problems()[0].reason;
  }
}

// 8-bit samples are unsigned with silence at 0x80, so widening is (value - 128) * 256: 0xFF gives
// 127 * 256 = 32512 and 0x00 gives -32768. Four bytes in stereo are two frames, which last 0.5 s
// at 4 frames per second.
TEST(AudioClipTest, DecodesLengthChannelsAndWidensEightBitSamples) {
  WavSpec s;
  s.bits = 8;
  s.channels = 2;
  s.rate = 4;
  s.samples = std::string("\x80\xFF\x00\x80", 4);
  ContentReport report;
  const AudioClipRef clip = AudioClip::Parse(Wav(s), "audio/beep.wav", report);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frames(), 2u);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0, 32512, -32768, 0}));
  EXPECT_EQ(clip->Path(), "audio/beep.wav");
}

class AudioTest : public enginetest::WorldTest {
 protected:
  AudioTest() {
    dir_ = std::filesystem::temp_directory_path() / ("citypatrol-audio-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    traceId_ = Trace::AddListener([this](const std::string& kind, const Json& fields) {
      if (kind == "sound")
        sounds.push_back(fields["action"].get<std::string>() + " " + fields["clip"].get<std::string>() + " " +
                         fields["object"].get<std::string>());
    });
  }
  // The listener captures this, so it must be removed before sounds is destroyed.
  ~AudioTest() override {
    Trace::RemoveListener(traceId_);
    std::filesystem::remove_all(dir_);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // A 0.1 s clip: five frames of 0.02 s.
  AudioClipRef ShortClip() {
    ContentReport report;
    return AudioClip::Parse(Wav({}), "audio/short.wav", report);
  }

  // The clip is set after Add, so making the source starts no sound and adds no line to sounds.
  AudioSource& Source(const char* name) {
    SceneObject& object = SceneObject::Create(name);
    auto& source = object.Add<AudioSource>();
    source.clip = ShortClip();
    return source;
  }

  void Frames(int count) { enginetest::WorldTest::Frames(count, 0.02); }

  std::vector<std::string> sounds;

 private:
  std::filesystem::path dir_;
  int traceId_;
};

using Lines = std::vector<std::string>;

TEST_F(AudioTest, LoadsClipsFromFilesOnceAndReportsABadFileOnce) {
  const std::string good = Write("good.wav", Wav({}));
  const std::string bad = Write("bad.wav", Wav({}).substr(0, 50));
  const AudioClipRef clip = AudioClip::Load(good);
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->Length(), 0.1f);
  EXPECT_EQ(AudioClip::Load(good), clip);

  EXPECT_EQ(AudioClip::Load(bad), nullptr);
  EXPECT_EQ(AudioClip::Load(bad), nullptr);
  // Write creates missing.wav, but the name with the suffix added does not exist, so this is a
  // failed open.
  EXPECT_EQ(AudioClip::Load(Write("missing.wav", "").append("-not-there")), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("bad.wav"), std::string::npos);
  EXPECT_NE(errors[0].find("truncated"), std::string::npos);
  EXPECT_NE(errors[1].find("cannot open"), std::string::npos);
}

TEST_F(AudioTest, ContentSetsTheClipByPath) {
  const std::string good = Write("click.wav", Wav({}));
  Write("broken.wav", "RIFF");
  auto& source = Source("Speaker");
  const FieldInfo* field = source.Type()->FindField("clip");
  ASSERT_NE(field, nullptr);
  ContentReport report;
  FieldReader reader(report, "scenes/test.json");
  SetContentDirectory(std::filesystem::path(good).parent_path());  // content names assets by relative path
  field->read(&source, "click.wav", reader);
  ASSERT_NE(source.clip, nullptr);
  EXPECT_EQ(source.clip->Path(), "click.wav");

  // Adds /clip to the pointer of the problems reported from here on.
  FieldReader::Scope scope(reader, "clip");
  field->read(&source, "broken.wav", reader);
  SetContentDirectory("content");
  reader.assetExists = [](std::string_view) { return false; };
  field->read(&source, "audio/none.wav", reader);
  ASSERT_EQ(report.Problems().size(), 2u);
  EXPECT_EQ(report.Problems()[0].pointer, "/clip");
  EXPECT_NE(report.Problems()[0].reason.find("broken.wav"), std::string::npos);
  EXPECT_NE(report.Problems()[1].reason.find("audio/none.wav"), std::string::npos);
  EXPECT_TRUE(errors.empty());  // content problems go to the report, not the log
}

TEST_F(AudioTest, PlaysToTheEndOfTheClipInRealTime) {
  auto& source = Source("Speaker");
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  Time::SetTimeScale(0.0f);  // sound runs on real time
  Frames(4);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.GetTime(), 0.08f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(sounds, (Lines{"play audio/short.wav Speaker"}));  // an ending is not a stop
}

TEST_F(AudioTest, PlayRestartsStopStopsAndLoopsGoRound) {
  auto& source = Source("Speaker");
  source.Play();
  Frames(3);
  source.Play();
  EXPECT_EQ(source.GetTime(), 0.0f);
  // Three frames and four more are 0.14 s, longer than the clip, so it still plays only because
  // Play rewound it.
  Frames(4);
  EXPECT_TRUE(source.IsPlaying());  // 0.08 s since the restart
  source.Stop();
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(sounds,
            (Lines{"play audio/short.wav Speaker", "play audio/short.wav Speaker", "stop audio/short.wav Speaker"}));

  source.loop = true;
  source.Play();
  // 12 frames are 0.24 s: two full rounds of 0.1 s and 0.04 s into the third.
  Frames(12);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.GetTime(), 0.04f, 1e-5f);
}

// A globally paused source still counts as playing and keeps its 0.04 s, while the menu source
// runs out its last three frames. Once the pause ends, the held one needs the same three frames to
// finish.
TEST_F(AudioTest, GlobalPauseHoldsSourcesThatDoNotIgnoreIt) {
  auto& held = Source("Music");
  auto& menu = Source("Menu");
  menu.ignoreGlobalPause = true;
  held.Play();
  menu.Play();
  Frames(2);
  GlobalAudio::SetPause(true);
  EXPECT_TRUE(GlobalAudio::IsPaused());
  Frames(10);
  EXPECT_TRUE(held.IsPlaying());
  EXPECT_NEAR(held.GetTime(), 0.04f, 1e-5f);
  EXPECT_FALSE(menu.IsPlaying());
  GlobalAudio::SetPause(false);
  Frames(3);
  EXPECT_FALSE(held.IsPlaying());
}

// Under a full-screen ad every sound stands where it was, menu sounds too, and the device
// hears nothing; the game's own pause is left as it was.
TEST_F(AudioTest, AHeldGameIsSilentAndItsSoundsStandStill) {
  struct DeviceRecorder : AudioOutput {
    std::vector<std::string> calls;
    void Start(const Voice&) override {}
    void Stop(const Voice&) override {}
    void Ended(const Voice&) override {}
    void Changed(const Voice&) override {}
    void SetGlobal(bool paused, float volume) override {
      calls.push_back(std::to_string(paused) + " " + std::to_string(volume));
    }
  };
  auto output = std::make_shared<DeviceRecorder>();
  Audio::SetOutput(output);
  auto& music = Source("Music");
  auto& menu = Source("Menu");
  menu.ignoreGlobalPause = true;
  music.Play();
  menu.Play();
  Frames(2);
  world.HoldGame(true);
  Frames(10);
  EXPECT_NEAR(music.GetTime(), 0.04f, 1e-5f);
  EXPECT_NEAR(menu.GetTime(), 0.04f, 1e-5f);
  EXPECT_FALSE(GlobalAudio::IsPaused());
  world.HoldGame(false);
  Frames(1);
  EXPECT_NEAR(music.GetTime(), 0.06f, 1e-5f);
  Audio::SetOutput(nullptr);
  // Holding reaches the output as paused at volume 0, and letting go as unpaused at volume 1.
  EXPECT_EQ(output->calls, (Lines{"1 0.000000", "0 1.000000"}));
}

TEST_F(AudioTest, PauseFreezesOneSource) {
  auto& source = Source("Speaker");
  source.Play();
  Frames(1);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // Ten frames are longer than the clip, but a paused source's clock stands, so it resumes at the
  // 0.02 s of its first frame.
  Frames(10);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.GetTime(), 0.02f, 1e-5f);
}

TEST_F(AudioTest, SwitchingOnPlaysOnEnableAndSwitchingOffStops) {
  SceneObject& object = SceneObject::Create("Siren");
  // Off before the source is added, so that the clip and loop are in place when switching on
  // starts it.
  object.SetActive(false);
  auto& source = object.Add<AudioSource>();
  source.clip = ShortClip();
  source.loop = true;
  object.SetActive(true);
  EXPECT_TRUE(source.IsPlaying());
  source.PlayOnce(ShortClip());
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();  // a switched-off source stays silent
  EXPECT_FALSE(source.IsPlaying());
  // Two stop lines, because switching off ends both the looping clip and the one-shot. The later
  // Play on the inactive object adds none.
  EXPECT_EQ(sounds, (Lines{"play audio/short.wav Siren", "one-shot audio/short.wav Siren", "stop audio/short.wav Siren",
                           "stop audio/short.wav Siren"}));
}

TEST_F(AudioTest, OutputHearsVolumeMuteAndGlobalAudioChanges) {
  struct Recorder : AudioOutput {
    std::vector<std::string> calls;
    void Start(const Voice& v) override { calls.push_back("start " + std::to_string(v.volume)); }
    void Stop(const Voice&) override { calls.push_back("stop"); }
    void Ended(const Voice&) override { calls.push_back("ended"); }
    void Changed(const Voice& v) override { calls.push_back("changed " + std::to_string(v.volume)); }
    void SetGlobal(bool paused, float volume) override {
      calls.push_back("global " + std::to_string(paused) + " " + std::to_string(volume));
    }
  };
  auto recorder = std::make_shared<Recorder>();
  Audio::SetOutput(recorder);
  auto& source = Source("Speaker");
  source.volume = 0.5f;
  source.Play();
  source.mute = true;
  Frames(1);
  GlobalAudio::SetVolume(2.0f);
  Frames(4);
  Audio::SetOutput(nullptr);
  // Muting is heard as a change to volume 0, not as a stop, so the clip runs on and ends after its
  // five frames. The global volume of 2 arrives as 1.
  EXPECT_EQ(recorder->calls, (Lines{"start 0.500000", "changed 0.000000", "global 0 1.000000", "ended"}));
  // While the recorder is the output, playing leaves no sound lines in the trace.
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
