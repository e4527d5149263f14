/*
 * Checks when analytics calls become visible: in the event file, in the trace, and through
 * callbacks and getters. A test puts a call in, lets Frames or Seconds run the fixture's world,
 * then reads the result back from a file in dataDir, from the trace records or from a variable a
 * callback has captured. Timing is much of what is tested, so several checks stand before a frame
 * is run to show that nothing has happened yet. Configuration files are written ahead of the step
 * that loads them.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/storage/EventStore.h"
#include "platform/packages/analytics/Attribution.h"
#include "platform/packages/analytics/EventAnalytics.h"
#include "platform/packages/analytics/RemoteAnalytics.h"
#include "support/ServiceFixture.h"

namespace packages {
namespace {

// An empty behaviour to own a callback, so that destroying its scene object shows what becomes of
// an answer still on its way.
class Requester : public engine::Behaviour {};

class AnalyticsServicesTest : public servicetest::ServiceTest {
 protected:
  // Looked up in the current world on each call, so it stays right after a test has replaced the
  // world.
  RemoteAnalyticsService& Remote() { return world->Service<RemoteAnalyticsService>(); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller goes on. An earlier file is overwritten.
  void WriteRemoteConfig(const std::string& json) { std::ofstream(dataDir / "remote_config.json") << json; }
};

TEST_F(AnalyticsServicesTest, EveryCallIsInTheEventFileOnceItsFrameHasEnded) {
  world->Service<EventAnalyticsService>().LogEvent("Q_Chase_Started");
  Remote().CustomEvent("InterAd");
  world->Service<AttributionService>().LogAdRevenue("Mediation", MediationNetwork::SimulatedAdNetwork, 0.5, "USD",
                                                    {{"country", "US"}});
  Frames(1);
  std::vector<engine::EventRow> rows;
  std::string error;
  ASSERT_TRUE(engine::ReadLastEvents(dataDir / engine::EventStore::kFileName, 10, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].service, "event-analytics");
  EXPECT_EQ(rows[0].name, "Q_Chase_Started");
  // Parsed before comparing, so spacing in the stored text doesn't matter. An event logged without
  // parameters still carries one name and value pair.
  EXPECT_EQ(engine::Json::parse(rows[0].params), engine::Json::parse(R"([["collected", false]])"));
  EXPECT_EQ(rows[1].name, "InterAd");
  EXPECT_EQ(rows[2].service, "attribution");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Q_Chase_Started", "InterAd", "ad_revenue"}));
}

// The trace is the event log's receipt: an event it shows without a "saved" mark is in the
// file; one that has to wait for the file says so.
TEST_F(AnalyticsServicesTest, TheTraceMarksTheEventsThatAreNotInTheFileYet) {
  EventAnalyticsService& analytics = world->Service<EventAnalyticsService>();
  analytics.LogEvent("Before");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir / engine::EventStore::kFileName).c_str(), &other), SQLITE_OK);
  // An exclusive transaction takes the write lock at once, so the service can't write "During"
  // until the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  analytics.LogEvent("During");
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Time for the waiting event to be written before "After" is logged.
  Seconds(0.5);
  analytics.LogEvent("After");
  // A record without a "saved" field falls back to "yes". A missing or doubled record gives a text
  // that fails every check below.
  const auto saved = [&](const std::string& name) {
    const std::vector<engine::Json> found = Records("event", {{"name", name}});
    return found.size() == 1 ? found[0].value("saved", "yes") : "not traced once";
  };
  EXPECT_EQ(saved("Before"), "yes");
  EXPECT_EQ(saved("During"), "queued");
  EXPECT_EQ(saved("After"), "yes");
  std::vector<engine::EventRow> rows;
  std::string error;
  ASSERT_TRUE(engine::ReadLastEvents(dataDir / engine::EventStore::kFileName, 10, rows, error)) << error;
  ASSERT_EQ(rows.size(), 3u) << "the waiting one arrived";
  // The late event keeps its place between the other two.
  EXPECT_EQ(rows[1].name, "During");
}

TEST_F(AnalyticsServicesTest, DependencyCheckAnswersOnALaterFrameUnlessItsAskerIsGone) {
  auto& asker = world->CreateObject("Asker").Add<Requester>();
  auto& leaver = world->CreateObject("Leaver").Add<Requester>();
  EventAnalyticsService& service = world->Service<EventAnalyticsService>();
  service.configuredStatus = DependencyStatus::UnavailablePermission;
  std::vector<DependencyStatus> answers;
  service.CheckAndFixDependenciesAsync(&asker, [&](DependencyStatus status) { answers.push_back(status); });
  service.CheckAndFixDependenciesAsync(&leaver, [&](DependencyStatus status) { answers.push_back(status); });
  // Destroyed before a frame has run, while its answer is still pending.
  engine::Destroy(&leaver.GetSceneObject());
  EXPECT_TRUE(answers.empty());
  Frames(3);
  // One entry, not two: only the asker's callback ran.
  EXPECT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::UnavailablePermission});
}

TEST_F(AnalyticsServicesTest, DependencyOutcomeNames) {
  const std::pair<const char*, DependencyStatus> known[] = {
      {"ok", DependencyStatus::Available},
      {"Available", DependencyStatus::Available},
      {"fail", DependencyStatus::UnavailableOther},
      {"unavailablemissing", DependencyStatus::UnavailableMissing},
  };
  for (const auto& [text, expected] : known) {
    // Starts as Available, so for the first two rows it is the return value that proves the name
    // was known.
    DependencyStatus status = DependencyStatus::Available;
    EXPECT_TRUE(ParseDependencyStatus(text, status)) << text;
    EXPECT_EQ(status, expected) << text;
  }
  DependencyStatus status;
  EXPECT_FALSE(ParseDependencyStatus("maybe", status));
}

TEST_F(AnalyticsServicesTest, DependencyOutcomeComesFromTheSettings) {
  const auto content = dataDir / "content";
  std::filesystem::create_directories(content / "config");
  engine::SetContentDirectory(content);
  // Written before this test asks for the service, so the setting is there to be read.
  std::ofstream(content / "config" / "analytics.json") << R"({"dependencies": "fail"})";
  EXPECT_EQ(world->Service<EventAnalyticsService>().configuredStatus, DependencyStatus::UnavailableOther);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnalyticsServicesTest, RemoteValuesArriveWithTheUpdatedNoticeAfterTheStart) {
  WriteRemoteConfig(R"({"InterDelay": 35, "Title": "City"})");
  int updates = 0;
  // With no owner, the subscription isn't tied to an object and lasts through both updates.
  Remote().OnRemoteConfigsUpdated(nullptr, [&] { ++updates; });
  Frames(2);
  EXPECT_EQ(updates, 0) << "not started";
  EXPECT_EQ(Remote().GetRemoteConfigsValueAsString("InterDelay", "20"), "20");
  Remote().Initialize();
  EXPECT_EQ(updates, 0) << "the notice waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(updates, 1);
  // The file holds the number 35; the getter gives it as text.
  EXPECT_EQ(Remote().GetRemoteConfigsValueAsString("InterDelay", "20"), "35");
  EXPECT_EQ(Remote().GetRemoteConfigsValueAsString("Missing", "fallback"), "fallback");
  // Setting a value by hand raises the notice too, so the count goes from 1 to 2.
  Remote().SetRemoteValue("InterDelay", "abc");
  Frames(2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(Remote().GetRemoteConfigsValueAsString("InterDelay", "20"), "abc");
}

TEST_F(AnalyticsServicesTest, UpdatesForASubscriberThatIsGoneAreDropped) {
  auto& owner = world->CreateObject("Owner").Add<Requester>();
  int updates = 0;
  Remote().OnRemoteConfigsUpdated(&owner, [&] { ++updates; });
  engine::Destroy(&owner.GetSceneObject());
  Remote().Initialize();
  Frames(2);
  EXPECT_EQ(updates, 0);
}

TEST_F(AnalyticsServicesTest, BadRemoteFileIsOneErrorLineAndNoValues) {
  // no values served from content: what is left is only what the bad file gave
  engine::SetContentDirectory(engine::DataDirectory());
  // An array instead of an object, a text that doesn't parse, and a value that is itself an
  // object.
  const char* files[] = {"[1, 2]", "{not json", R"({"InterDelay": {"nested": 1}})"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // Emptied for each file, or the second one would be counted together with the first one's
    // line.
    errors.clear();
    world.reset();  // one world at a time
    world = std::make_unique<engine::World>();
    WriteRemoteConfig(file);
    Remote().Initialize();
    Frames(1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Remote().GetRemoteConfigsValueAsString("InterDelay", "20"), "20");
  }
  // The content directory isn't part of the world, so replacing worlds doesn't undo the change
  // above.
  engine::SetContentDirectory(CITYPATROL_CONTENT_DIR);
}

}  // namespace
}  // namespace packages
