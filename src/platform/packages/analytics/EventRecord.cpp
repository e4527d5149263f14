#include "platform/packages/analytics/EventRecord.h"

#include "platform/engine/storage/EventStore.h"
#include "platform/engine/trace/Trace.h"

namespace packages {

void RecordEvent(const char* service, const std::string& name, const EventParams& params) {
  engine::Json list = engine::Json::array();
  for (const auto& [key, value] : params) list.push_back({key, value});
  engine::EventStore& store = engine::World::Current().Service<engine::EventStore>();
  const engine::EventSaved saved = store.Append(service, name, list);
  engine::Json record = {{"service", service}, {"name", name}, {"params", std::move(list)}};
  // the trace reads as the event log's receipt: an event not in the file yet says so
  if (saved == engine::EventSaved::Queued) record["saved"] = "queued";
  else if (saved == engine::EventSaved::NotKept) record["saved"] = "no";
  engine::Trace::Emit("event", std::move(record));
}

}  // namespace packages
