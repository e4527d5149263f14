#include "platform/packages/analytics/EventRecord.h"

#include "platform/engine/storage/EventStore.h"
#include "platform/engine/trace/Trace.h"

namespace packages {

void RecordEvent(const char* service, const std::string& name, const EventParams& params) {
  engine::Json list = engine::Json::array();
  for (const auto& [key, value] : params) list.push_back({key, value});
  engine::World::Current().Service<engine::EventStore>().Append(service, name, list);
  engine::Trace::Emit("event", {{"service", service}, {"name", name}, {"params", std::move(list)}});
}

}  // namespace packages
