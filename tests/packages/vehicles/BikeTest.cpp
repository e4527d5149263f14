/*
 * Rides a simulated bike and judges it by its tilt, speed, heading, sounds and camera. A typical
 * test makes a bike, gives it half a second to settle and calls Enable, which runs the bike's
 * EnableBike routine on a behaviour the test owns. The Vertical and Horizontal axes are then set
 * and keep their values while frames run, so a throttle set once stays on until it is changed.
 * Tests that loop over riding cases hand the bike to ClearRoad before the next one is made.
 */
#include <cmath>
#include <memory>
#include <string>

#include "VehicleFixture.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/content/ContentReport.h"
#include "platform/packages/bike/BikeCamera.h"
#include "platform/packages/bike/BikeRiderAnimation.h"
#include "platform/packages/bike/BikeSound.h"

namespace vehicletest {
namespace {

using packages::BikeController;

// Counts the voices started, which tells one crash sound from two where IsPlaying couldn't.
class StartCounter : public engine::NullAudioOutput {
 public:
  void Start(const engine::Voice&) override { ++starts; }
  int starts = 0;
};

// An audio source with a short silent clip (8-bit mono WAV), so that playing it shows.
engine::AudioSource& MakeSource(SceneObject& object) {
  std::string wav = "RIFF";
  // Appends a value's low bytes, lowest first, as WAV stores them: put(836, 4) gives 44 03 00 00
  // in hex.
  const auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>(value >> (8 * i));
  };
  // The RIFF size leaves out its own field and the tag before it: 36 bytes of headers and 800 of
  // sound.
  put(36 + 800, 4);
  wav += "WAVEfmt ";
  // A 16-byte format block: PCM, one channel, 8000 samples a second, 8000 bytes a second, one byte
  // per sample frame, 8 bits per sample.
  put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
  wav += "data";
  put(800, 4);
  // Eight-bit WAV samples are unsigned, so silence is 128, not 0. At 8000 a second, 800 samples
  // last 0.1 s.
  wav += std::string(800, static_cast<char>(128));
  engine::ContentReport report;
  auto& source = object.Add<engine::AudioSource>();
  // Off, so that a playing source means the code under test started it.
  source.playOnEnable = false;
  source.clip = engine::AudioClip::Parse(wav, "audio/test.wav", report);
  EXPECT_TRUE(source.clip);
  return source;
}

class BikeTest : public VehicleTest {
 protected:
  // Something to own the enable routine, as the driver does in the game.
  engine::Behaviour& Runner() {
    // Made on first use and kept for the rest of the test, so a parking and a later enable run on
    // the same owner.
    if (!runner_) runner_ = &SceneObject::Create("Driver").Add<engine::Behaviour>();
    return *runner_;
  }
  // Enabling shows in the same frame, while parking goes on over later ones, so callers must let
  // time pass before they expect a parked bike.
  void Enable(BikeController& bike, bool enable) { Runner().StartRoutine(bike.EnableBike(enable)); }
  // The angle from vertical in degrees. The up axis's y is the cosine of it: 0.5 gives 60 degrees.
  // The clamp keeps a rounded 1.0000001 from turning acos into NaN. There is no sign, so left,
  // right and nose-up all count alike.
  static float Tilt(const BikeController& bike) {
    return glm::degrees(std::acos(glm::clamp(bike.GetTransform().Up().y, -1.0f, 1.0f)));
  }

 private:
  engine::Behaviour* runner_ = nullptr;
};

TEST_F(BikeTest, ParkedBikeStandsAndIgnoresInput) {
  BikeController& bike = MakeBike();
  Input().SetAxis("Vertical", 1.0f);
  Seconds(3.0);
  EXPECT_FALSE(bike.IsEnabled());
  EXPECT_LT(Tilt(bike), 2.0f);
  EXPECT_LT(bike.GetSpeed(), 0.5f);
}

TEST_F(BikeTest, StaysUprightWhileRiddenForFiveSeconds) {
  struct Case {
    const char* name;
    float throttle;
    float steering;
  } cases[] = {
      {"standing", 0.0f, 0.0f},
      {"straight", 1.0f, 0.0f},
      {"turning", 0.7f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pointer difference is the case's index, so the bikes start at x = 0, 30 and 60.
    BikeController& bike = MakeBike({30.0f * static_cast<float>(&c - cases), 1.0f, 0.0f});
    Seconds(0.5);
    Enable(bike, true);
    EXPECT_TRUE(bike.IsEnabled());  // at once, in the frame it is asked
    Input().SetAxis("Vertical", c.throttle);
    Input().SetAxis("Horizontal", c.steering);
    float worst = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
      Frames(1);
      // The worst frame counts, since a bike that fell and got up again would pass a check made
      // only at the end.
      worst = std::max(worst, Tilt(bike));
    }
    // A lean is wanted in a turn, so the limit comes from the bike's own maxLean with 10 degrees
    // to spare.
    EXPECT_LT(worst, bike.maxLean + 10.0f);
    EXPECT_GT(bike.GetTransform().GetPosition().y, 0.0f);
    if (c.throttle > 0.0f) {
      EXPECT_GT(bike.GetSpeed(), 10.0f);
    }
    if (c.steering > 0.0f) {
      EXPECT_GT(bike.GetLean(), 2.0f);  // into the right turn
    }
    ClearRoad(bike.GetSceneObject());
  }
}

TEST_F(BikeTest, HeadingSettlesOnAStraightLineWhenTheLeanIsLetGo) {
  struct Case {
    float speed;     // km/h when the lean starts
    float steering;  // held for a second, coasting
    float throttle;  // once the bar is let go
  } cases[] = {
      {8.0f, 1.0f, 1.0f},   {15.0f, 0.5f, 1.0f}, {15.0f, 1.0f, 1.0f},
      {15.0f, -1.0f, 1.0f}, {30.0f, 1.0f, 1.0f}, {30.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " km/h, steering " << c.steering << ", throttle " << c.throttle);
    BikeController& bike = MakeBike();
    const auto forward = [&bike] { return bike.GetTransform().Forward(); };
    Seconds(0.5);
    Enable(bike, true);
    Input().SetAxis("Vertical", 1.0f);
    // The frame limit keeps a bike that can't reach the speed from hanging the test.
    for (int frame = 0; frame < 600 && bike.GetSpeed() < c.speed; ++frame) Frames(1);
    Input().SetAxis("Vertical", 0.0f);
    Input().SetAxis("Horizontal", c.steering);
    const Vec3 start = forward();
    Seconds(1.0);
    const Vec3 letGo = forward();
    // A bike that hardly turned would pass the checks below without proving anything. The sign is
    // dropped because one case steers left.
    ASSERT_GT(std::abs(Turned(start, letGo)), 15.0f);
    Input().SetAxis("Horizontal", 0.0f);
    Input().SetAxis("Vertical", c.throttle);
    // The heading may drift by up to 4 degrees in this half second; after it, less than 0.5 is
    // allowed over a second and a half.
    Seconds(0.5);
    const Vec3 settled = forward();
    Seconds(1.5);
    EXPECT_LT(std::abs(Turned(letGo, settled)), 4.0f);
    EXPECT_LT(std::abs(Turned(settled, forward())), 0.5f);
    EXPECT_LT(std::abs(bike.GetLean()), 2.0f);
    ClearRoad(bike.GetSceneObject());
  }
}

TEST_F(BikeTest, TurnsIntoTheNarrowStreetsAtTownSpeed) {
  // the back streets are 12 m across: a right turn from the near lane wants a circle under
  // 20 m at town speed, and a rider who comes in fast makes the street after a short brake
  struct Case {
    float speed;      // km/h held through the turn
    float maxCircle;  // metres across
  } cases[] = {{40.0f, 19.0f}, {60.0f, 32.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " km/h");
    BikeController& bike = MakeBike();
    Seconds(0.5);
    Enable(bike, true);
    // Full throttle below the wanted speed and none from there up, so the speed hovers around it.
    // It has to be called again for each frame, as the axis keeps its last value.
    const auto holdSpeed = [&] { Input().SetAxis("Vertical", bike.GetSpeed() < c.speed ? 1.0f : 0.0f); };
    for (int frame = 0; frame < 900 && bike.GetSpeed() < c.speed; ++frame) {
      holdSpeed();
      Frames(1);
    }
    // Fails if the loop ran out of frames more than 1 km/h short of the speed.
    ASSERT_GE(bike.GetSpeed(), c.speed - 1.0f);
    Input().SetAxis("Horizontal", 1.0f);
    for (int frame = 0; frame < 30; ++frame) {  // into the lean
      holdSpeed();
      Frames(1);
    }
    const float circle = TurningCircle(bike.GetSceneObject(), 60, holdSpeed);
    // A result of zero would slip under the upper limit below, so it is ruled out first.
    ASSERT_GT(circle, 0.0f);
    EXPECT_LE(circle, c.maxCircle);
    EXPECT_LT(Tilt(bike), bike.maxLean + 10.0f);
    Input().SetAxis("Horizontal", 0.0f);
    ClearRoad(bike.GetSceneObject());
  }
}

TEST_F(BikeTest, ParkingBrakesToAStopThenDisables) {
  BikeController& bike = MakeBike();
  Seconds(0.5);
  Enable(bike, true);
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  ASSERT_GT(bike.GetSpeed(), 10.0f);
  // The throttle axis stays at 1, so the bike has to stop against it. IsRidden turns false at
  // once, while IsEnabled is checked only after the braking has had its time.
  Enable(bike, false);
  EXPECT_FALSE(bike.IsRidden());
  Seconds(3.5);
  EXPECT_FALSE(bike.IsEnabled());
  EXPECT_LT(bike.GetSpeed(), 1.0f);
  EXPECT_LT(Tilt(bike), 10.0f);
}

TEST_F(BikeTest, ANewerEnableWinsOverAParkingStillWaiting) {
  BikeController& bike = MakeBike();
  Seconds(0.5);
  Enable(bike, true);
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  Enable(bike, false);
  Frames(2);
  Enable(bike, true);
  // Longer than the 3.5 seconds the parking test allows, so an old routine still at work would
  // have switched the bike off by now.
  Seconds(4.0);
  EXPECT_TRUE(bike.IsRidden());
}

TEST_F(BikeTest, SwitchingTheObjectOffAndOnKeepsItRidden) {
  BikeController& bike = MakeBike();
  Seconds(0.5);
  Enable(bike, true);
  // Nothing enables the bike again after this, so the ridden state has to survive by itself; the
  // speed check shows that the throttle works too, not just the flag.
  bike.GetSceneObject().SetActive(false);
  bike.GetSceneObject().SetActive(true);
  EXPECT_TRUE(bike.IsRidden());
  Input().SetAxis("Vertical", 1.0f);
  Seconds(2.0);
  EXPECT_GT(bike.GetSpeed(), 10.0f);
}

TEST_F(BikeTest, EngineSoundFollowsRidingAndTheSoundSwitch) {
  BikeController& bike = MakeBike();
  auto& source = MakeSource(bike.GetSceneObject());
  // The clip lasts only 0.1 s; without the loop it would run out by itself and look like a stopped
  // engine.
  source.loop = true;
  auto& sound = bike.GetSceneObject().Add<packages::BikeSound>();
  sound.engineSound = &source;
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());  // parked
  Enable(bike, true);
  Frames(2);
  EXPECT_TRUE(source.IsPlaying());
  sound.SwitchSounds(false);
  EXPECT_FALSE(source.IsPlaying());
  // The bike is still ridden, so these frames show that riding doesn't start the sound again while
  // it is switched off.
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
  sound.SwitchSounds(true);
  EXPECT_TRUE(source.IsPlaying());
  Enable(bike, false);
  Frames(2);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(BikeTest, RiderPlaysTheCrashSoundOncePerFall) {
  BikeController& bike = MakeBike();
  auto& rider = MakeOfficer({5.0f, 0.0f, 0.0f}).GetSceneObject().Add<packages::BikeRiderAnimation>();
  rider.bikeBody = &bike.GetSceneObject();
  rider.crashSound = &MakeSource(SceneObject::Create("Crash Sound"));
  auto output = std::make_shared<StartCounter>();
  engine::Audio::SetOutput(output);
  // stands, falls over and lies there, is stood up, falls again
  for (const float roll : {0.0f, 80.0f, 85.0f, 0.0f, 90.0f}) {
    bike.GetTransform().SetRotation(engine::FromEuler({0.0f, 0.0f, roll}));
    // Called by hand with no frame in between, so physics can't move the bike out of the roll just
    // set.
    rider.OnAfterFrame();
  }
  // Takes the counter out of the audio system; the shared pointer here keeps it alive for the
  // check below.
  engine::Audio::SetOutput(nullptr);
  // Only the step from standing to fallen counts: 0 to 80 is the first, 85 belongs to the same
  // fall, 0 stands it up, and 90 is the second.
  EXPECT_EQ(output->starts, 2);
  EXPECT_TRUE(rider.HasCrashed());
}

TEST_F(BikeTest, CameraFollowsTheBikeAndLooksAtTheRider) {
  // Each round sets just one of the two riders, so the camera must manage with its own or fall
  // back on the bike's.
  for (const bool ownRider : {true, false}) {
    SCOPED_TRACE(ownRider ? "camera's rider" : "bike's rider");
    BikeController& bike = MakeBike();
    SceneObject& pelvis = Place("Pelvis", {0.0f, 2.0f, 0.0f});
    pelvis.GetTransform().SetParent(&bike.GetTransform());
    auto& camera = SceneObject::Create("Bike Camera").Add<packages::BikeCamera>();
    camera.bikeBody = &bike.GetSceneObject();
    (ownRider ? camera.rider : bike.rider) = &pelvis;
    Seconds(2.0);
    const Vec3 offset = camera.GetTransform().GetPosition() - bike.GetTransform().GetPosition();
    // A negative projection on the forward axis is behind the bike, here by more than 3 m.
    EXPECT_LT(glm::dot(offset, bike.GetTransform().Forward()), -3.0f);
    const Vec3 look = pelvis.GetTransform().GetPosition() + Vec3(0.0f, camera.chase.lookHeight, 0.0f);
    // Between unit vectors, 0.999 is an angle of about 2.6 degrees.
    EXPECT_GT(glm::dot(camera.GetTransform().Forward(), glm::normalize(look - camera.GetTransform().GetPosition())),
              0.999f);
    engine::Destroy(&bike.GetSceneObject());
    engine::Destroy(&camera.GetSceneObject());
    Frames(1);
  }
}

}  // namespace
}  // namespace vehicletest
