/*
 * Sends each quest step down two paths, as one composed event name to EventAnalytics and as a
 * status with separate parts to the remote analytics service, then echoes it to the log. The quest
 * methods differ only in suffix, status and echo prefix; CustomEvent bypasses their shared helper.
 */
#include "game/analytics/Analyzer.h"

#include "game/analytics/EventAnalytics.h"
#include "platform/engine/trace/Log.h"
#include "platform/packages/analytics/RemoteAnalytics.h"

namespace game {

namespace {

const std::string kQuestPrefix = "Q_";

void QuestEvent(const std::string& questLog, const std::string& suffix, packages::ProgressionStatus status,
                const std::string& echoPrefix) {
  // Starting quest "3" sends "Q_3_Started" here, and Start with "Q_" and "3" below. A missing
  // component costs only this first event.
  if (EventAnalytics* analytics = EventAnalytics::Instance.Get()) {
    analytics->LogEvent(kQuestPrefix + questLog + suffix);
  } else {
    engine::Log::Error("Analyzer: the EventAnalytics component is not initialized");
  }
  packages::RemoteAnalyticsService::Current().ProgressionEvent(status, kQuestPrefix, questLog);
  engine::Log::Error(echoPrefix + questLog + suffix);
}

}  // namespace

void Analyzer::QuestStartedEvent(std::string QuestLog) {
  QuestEvent(QuestLog, "_Started", packages::ProgressionStatus::Start, kQuestPrefix);
}

void Analyzer::QuestCompletedEvent(std::string QuestLog) {
  QuestEvent(QuestLog, "_Completed", packages::ProgressionStatus::Complete, kQuestPrefix);
}

void Analyzer::QuestFailedEvent(std::string QuestLog) {
  QuestEvent(QuestLog, "_Failed", packages::ProgressionStatus::Fail, "Level_");
}

void Analyzer::CustomEvent(std::string Log) {
  packages::RemoteAnalyticsService::Current().CustomEvent(Log);
  engine::Log::Error(Log);
}

}  // namespace game
