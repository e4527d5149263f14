/*
 * Drives the quest and custom event reporting, the start-up of the event analytics component and
 * the delayed loading of remote values, all against recorded services. A test starts the component
 * through the fixture, clears the recorded events where it needs an exact list, makes one call,
 * then compares the event names and the echoed error lines. The initialized flag and InterDelay
 * are static, so they outlive a test's scene and are reset for every test. Frames have to run
 * after a component is added, because the dependency check answers later than the call that starts
 * it.
 */
#include <fstream>

#include "game/ads/AdsManagerWrapper.h"
#include "game/analytics/Analyzer.h"
#include "game/analytics/EventAnalytics.h"
#include "game/analytics/RemoteConfigInitializer.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/time/Time.h"
#include "platform/packages/analytics/EventAnalytics.h"
#include "platform/packages/analytics/RemoteAnalytics.h"
#include "support/ServiceFixture.h"

namespace gametest {
namespace {

using game::EventAnalytics;

class AnalyticsTest : public servicetest::ServiceTest {
 protected:
  // Statics keep whatever the previous test left in them, so both start from known values here: no
  // analytics yet, and a pacing of 20.
  AnalyticsTest() {
    EventAnalytics::analyticsInitialized = false;
    game::AdsManagerWrapper::InterDelay = 20;
    world->SetActiveScene(world->CreateScene("Splash", 0));
  }

  // Puts the check's outcome in place before the component exists, then runs three frames so that
  // the answer has arrived when the caller gets the reference. One frame is not enough: the check
  // is then still under way.
  EventAnalytics& StartEventAnalytics(packages::DependencyStatus status = packages::DependencyStatus::Available) {
    world->Service<packages::EventAnalyticsService>().configuredStatus = status;
    auto& analytics = world->CreateObject("Event Analytics").Add<EventAnalytics>();
    Frames(3);
    return analytics;
  }

  // The temporary stream closes at the end of the statement, so the whole file is on disk when
  // this returns. Call it before creating the object that loads the configuration.
  void WriteRemoteConfig(const std::string& json) { std::ofstream(dataDir / "remote_config.json") << json; }

  packages::RemoteAnalyticsService& Remote() { return world->Service<packages::RemoteAnalyticsService>(); }
};

// One reporting function with the three texts it must produce: the event name, the progression
// event and the line echoed to the error log.
struct QuestCase {
  void (*report)(std::string);
  std::string event;
  std::string progression;
  std::string echo;
};

TEST_F(AnalyticsTest, QuestEventsGoToBothServicesAndAreEchoed) {
  // The echo has its own column because it can differ from the event: a failed quest is sent as
  // Q_SpeedQ_Failed but echoed as Level_SpeedQ_Failed.
  const QuestCase cases[] = {
      {&game::Analyzer::QuestStartedEvent, "Q_SpeedQ_Started", "Start:Q_:SpeedQ", "Q_SpeedQ_Started"},
      {&game::Analyzer::QuestCompletedEvent, "Q_SpeedQ_Completed", "Complete:Q_:SpeedQ", "Q_SpeedQ_Completed"},
      {&game::Analyzer::QuestFailedEvent, "Q_SpeedQ_Failed", "Fail:Q_:SpeedQ", "Level_SpeedQ_Failed"},
  };
  StartEventAnalytics();
  ASSERT_TRUE(EventAnalytics::analyticsInitialized);
  Remote().Initialize();
  for (const QuestCase& c : cases) {
    SCOPED_TRACE(c.event);
    // Start-up and earlier cases leave entries behind, and the comparisons below are on complete
    // lists, so both logs are emptied before each report.
    records.clear();
    errors.clear();
    c.report("SpeedQ");
    EXPECT_EQ(EventNames(), (std::vector<std::string>{c.event, c.progression}));
    const engine::Json progression = Records("event", {{"name", c.progression}})[0];
    EXPECT_EQ(progression["params"][2], engine::Json::parse(R"(["environment", "Q_"])"));
    EXPECT_EQ(progression["params"][3], engine::Json::parse(R"(["stage", "SpeedQ"])"));
    EXPECT_EQ(errors, std::vector<std::string>{c.echo});
  }
}

TEST_F(AnalyticsTest, WithoutEventAnalyticsAQuestEventSaysSoAndStillReachesTheOtherService) {
  game::Analyzer::QuestStartedEvent("Chase");
  EXPECT_EQ(EventNames(), std::vector<std::string>{"Start:Q_:Chase"});
  // ASSERT stops the test here on a wrong count, so the two index accesses below stay in range.
  // The order matters too: the complaint comes first, the echo second.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("not initialized"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[1], "Q_Chase_Started");
}

TEST_F(AnalyticsTest, CustomEventsGoOnlyToTheAnalyticsAndRemoteConfigurationService) {
  StartEventAnalytics();
  records.clear();
  game::Analyzer::CustomEvent("RewardedAd");
  const std::vector<engine::Json> events = Records("event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "RewardedAd");
  EXPECT_EQ(events[0]["service"], "analytics-remote-config");
  EXPECT_EQ(errors, std::vector<std::string>{"RewardedAd"});
}

TEST_F(AnalyticsTest, DependencyCheckDecidesWhetherEventsAreSentForTheRestOfTheRun) {
  // The available case runs first, so the second one also shows that a missing dependency leaves
  // the flag false after an earlier success, once the flag is reset.
  const std::pair<packages::DependencyStatus, bool> cases[] = {
      {packages::DependencyStatus::Available, true},
      {packages::DependencyStatus::UnavailableMissing, false},
  };
  for (const auto& [status, available] : cases) {
    SCOPED_TRACE(packages::DependencyStatusName(status));
    EventAnalytics::analyticsInitialized = false;
    // Collection is switched off beforehand so that finding it on afterwards can only come from
    // the component started in this pass.
    world->Service<packages::EventAnalyticsService>().SetAnalyticsCollectionEnabled(false);
    infos.clear();
    EventAnalytics& analytics = StartEventAnalytics(status);
    EXPECT_EQ(EventAnalytics::analyticsInitialized, available);
    EXPECT_EQ(world->Service<packages::EventAnalyticsService>().CollectionEnabled(), available);
    EXPECT_EQ(Logged(infos, "UnavailableMissing"), !available);
    records.clear();
    analytics.LogEvent("Q_Chase_Started");
    EXPECT_EQ(EventNames().size(), available ? 1u : 0u);
    // The old component has to be gone before the next pass, since a second one alongside it would
    // remove itself and its status would never count. The frame lets the destruction take effect.
    engine::Destroy(&analytics.GetSceneObject());
    Frames(1);
  }
}

TEST_F(AnalyticsTest, CheckResultForAnEventAnalyticsThatIsGoneIsDropped) {
  world->CreateObject("Event Analytics").Add<EventAnalytics>();
  Frames(1);  // started: the check is under way
  engine::Destroy(world->FindByPath("Event Analytics"));
  // These are as many frames as the helper allows for a check to finish. The answer does arrive,
  // but it is recorded as not delivered and leaves the flag false.
  Frames(3);
  EXPECT_FALSE(EventAnalytics::analyticsInitialized);
  EXPECT_EQ(Records("event", {{"name", "dependencies_checked"}})[0]["params"][1],
            engine::Json::parse(R"(["delivered", false])"));
}

TEST_F(AnalyticsTest, ASecondEventAnalyticsRemovesItselfAndTheFirstKeepsWorking) {
  EventAnalytics& first = StartEventAnalytics();
  // The first component is already registered as Instance, so the newcomer's whole object
  // disappears, not just the component on it.
  world->CreateObject("Event Analytics (2)").Add<EventAnalytics>();
  Frames(3);
  EXPECT_EQ(EventAnalytics::Instance.Get(), &first);
  EXPECT_EQ(world->FindByPath("Event Analytics (2)"), nullptr);
  records.clear();
  game::Analyzer::QuestStartedEvent("Chase");
  EXPECT_EQ(EventNames().front(), "Q_Chase_Started");
}

// The steps add up to 0.9, 1.1, 12.9 and 13.1 seconds, which brackets initialization at about 1
// second and the subscription at about 13. The notification start follows within the next second.
TEST_F(AnalyticsTest, RemoteConfigurationStartsOnItsRealTimeTimetable) {
  WriteRemoteConfig(R"({"InterDelay": "35"})");
  world->CreateObject("Remote Config").Add<game::RemoteConfigInitializer>();
  engine::Time::SetTimeScale(0.0f);  // a paused level holds nothing back
  Seconds(0.9);
  EXPECT_FALSE(Remote().IsInitialized());
  Seconds(0.2);
  EXPECT_TRUE(Remote().IsInitialized());
  Seconds(11.8);  // 12.9 s
  EXPECT_EQ(game::AdsManagerWrapper::InterDelay, 20) << "nothing applies the value before the subscription";
  Seconds(0.2);  // 13.1 s: subscribed, and the values fetched at the start reach the handler
  EXPECT_EQ(game::AdsManagerWrapper::InterDelay, 35);
  // From the subscription on, a changed value reaches InterDelay within a frame, with no call to
  // ApplyRemoteConfig from the test.
  Remote().SetRemoteValue("InterDelay", "40");
  Frames(1);
  EXPECT_EQ(game::AdsManagerWrapper::InterDelay, 40);
  EXPECT_TRUE(Records("event", {{"name", "start_push_notifications"}}).empty());
  Seconds(1.0);
  EXPECT_EQ(Records("event", {{"name", "start_push_notifications"}}).size(), 1u);
}

// The remote text, the InterDelay expected after applying it, and whether applying it logs one
// error.
struct RemoteCase {
  const char* remote;
  int interDelay;  // starting from 25
  bool error;
};

// A negative pacing would show interstitials back to back; more than an hour is a units
// slip that switches them off: both are refused like text that is no number.
TEST_F(AnalyticsTest, RemoteInterDelayIsAWholeNumberOfSecondsInRange) {
  // Surrounding spaces and a single plus sign are accepted, and both ends of the range, 0 and
  // 3600, belong to it. 2147483648 is one more than a 32-bit signed int can hold, so it checks
  // overflow as well as range.
  const RemoteCase cases[] = {
      {"35", 35, false},       {" 35 ", 35, false},   {"+35", 35, false},
      {"0", 0, false},         {"3600", 3600, false}, {"abc", 25, true},          {"", 25, true},
      {"3.5", 25, true},       {"35s", 25, true},     {"2147483648", 25, true},   {"-5", 25, true},
      {"3601", 25, true},      {"--5", 25, true},     {"+-5", 25, true},
  };
  Remote().Initialize();
  // An absent key and a refused text end differently: without the key 25 becomes the default 20,
  // while a refused text leaves the 25 alone and logs an error.
  Remote().RemoveRemoteValue("InterDelay");  // the pacing the game's content serves
  game::AdsManagerWrapper::InterDelay = 25;
  game::RemoteConfigInitializer::ApplyRemoteConfig();
  EXPECT_EQ(game::AdsManagerWrapper::InterDelay, 20) << "an absent key means the default 20";
  for (const RemoteCase& c : cases) {
    SCOPED_TRACE(c.remote);
    errors.clear();
    // 25 is neither the default nor a value accepted in the table, so a kept value cannot be
    // mistaken for a fallback or for the result of the previous case.
    game::AdsManagerWrapper::InterDelay = 25;
    Remote().SetRemoteValue("InterDelay", c.remote);
    game::RemoteConfigInitializer::ApplyRemoteConfig();
    EXPECT_EQ(game::AdsManagerWrapper::InterDelay, c.interDelay);
    EXPECT_EQ(errors.size(), c.error ? 1u : 0u);
  }
}

}  // namespace
}  // namespace gametest
