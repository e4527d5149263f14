/*
 * Checks how coroutine routines are driven by the frame loop: when they start, which clock their
 * waits follow and what stops them. A test starts a routine on a component, steps the world by a
 * known frame time and looks at what the routine has recorded so far. The shared Host component
 * supplies the routines, and the fixture supplies the world and the collected errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/WorldFixture.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Time.h"

using namespace engine;

namespace {

class Host : public Behaviour {
 public:
  std::vector<std::string> log;
  Routine Sequence() {
    log.push_back("begin");
    co_await NextFrame();
    log.push_back("next frame " + std::to_string(Time::FrameNumber()));
    co_await WaitSeconds(0.5);
    log.push_back("scaled");
    co_await WaitRealSeconds(0.25);
    log.push_back("real");
  }
  // The flag is held by reference and written after the wait, so it must outlive the routine.
  Routine WaitScaled(double seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
  }
  Routine WaitReal(double seconds, bool& done) {
    co_await WaitRealSeconds(seconds);
    done = true;
  }
};

class RoutineTest : public enginetest::WorldTest {
 protected:
  Host& host = SceneObject::Create("Host").Add<Host>();
};

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesInLaterFrames) {
  host.StartRoutine(host.Sequence());
  EXPECT_EQ(host.log, (std::vector<std::string>{"begin"}));
  // The first step resumes the routine, and its 0.5 s wait begins there. Five more steps of 0.1 s
  // reach it; the 0.25 s real wait then ends on the third step, at 0.3 s.
  world.Step(0.1);
  EXPECT_EQ(host.log.back(), "next frame 1");
  Frames(4, 0.1);  // 0.4 s scaled: not yet
  EXPECT_EQ(host.log.size(), 2u);
  Frames(1, 0.1);
  EXPECT_EQ(host.log.back(), "scaled");
  Frames(3, 0.1);
  EXPECT_EQ(host.log.back(), "real");
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroRealWaitsDoNot) {
  bool scaled = false;
  bool real = false;
  host.StartRoutine(host.WaitScaled(0.2, scaled));
  host.StartRoutine(host.WaitReal(0.2, real));
  Time::SetTimeScale(0.0f);
  // 30 frames of 1/60 s are 0.5 s, well past both waits, yet the scaled clock has not moved.
  Frames(30);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::SetTimeScale(1.0f);
  Frames(12);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, WaitEndsOnTheFrameItsTimeIsReached) {
  // 6 frames of 1/60 s make 0.1 s up to float noise
  bool done = false;
  host.StartRoutine(host.WaitScaled(0.1, done));
  Frames(5);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StopsWhenObjectIsDeactivatedOrDestroyedMidWait) {
  struct Case {
    const char* name;
    void (*end)(SceneObject&);
  };
  const Case cases[] = {
      {"deactivated", [](SceneObject& object) { object.SetActive(false); }},
      {"destroyed", [](SceneObject& object) { Destroy(&object); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& object = SceneObject::Create(c.name);
    // The handle yields null once the object is destroyed, so the reactivation below applies only
    // to the deactivated case.
    Ref<SceneObject> handle(&object);
    Host& owner = object.Add<Host>();
    bool done = false;
    owner.StartRoutine(owner.WaitScaled(0.05, done));
    world.Step(0.01);
    c.end(object);
    Frames(10);
    // coming back does not revive a stopped routine
    if (SceneObject* alive = handle.Get()) alive->SetActive(true);
    Frames(10);
    EXPECT_FALSE(done);
  }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsAnError) {
  host.GetSceneObject().SetActive(false);
  bool done = false;
  // A refused start returns 0 in place of a routine id and logs one error.
  EXPECT_EQ(host.StartRoutine(host.WaitScaled(0.0, done)), 0u);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsCleanly) {
  struct SelfStopper : Behaviour {
    int steps = 0;
    Routine Run() {
      ++steps;
      co_await NextFrame();
      ++steps;
      // The object is switched off while its own routine is executing. The code runs on to the
      // next wait and is not resumed, so steps stays at 2.
      GetSceneObject().SetActive(false);
      co_await NextFrame();
      ++steps;
    }
  };
  auto& stopper = SceneObject::Create("Stopper").Add<SelfStopper>();
  stopper.StartRoutine(stopper.Run());
  Frames(5);
  EXPECT_EQ(stopper.steps, 2);
  EXPECT_EQ(world.RoutineCount(), 0u);
}

TEST_F(RoutineTest, CallLaterRunsOnceAfterScaledDelay) {
  int calls = 0;
  host.CallLater([&calls] { ++calls; }, 2.0f);
  Time::SetTimeScale(0.0f);
  Frames(300);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(1.0f);
  // The delay of 2 s is 120 frames, so 119 must not be enough. Stepping two more leaves one frame
  // for float noise.
  Frames(119);
  EXPECT_EQ(calls, 0);
  Frames(2);
  EXPECT_EQ(calls, 1);
  Frames(200);
  EXPECT_EQ(calls, 1);
}

}  // namespace
