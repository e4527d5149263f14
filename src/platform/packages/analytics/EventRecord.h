#pragma once
// What every simulated analytics service does with a call it receives: one durable row in
// the event log and one trace record {"service", "name", "params"} of kind "event", written
// once the row is in the file; a row that waits for the file adds "saved": "queued", and a
// run that keeps no event log "saved": "no".
// Parameters keep their order: they are a list of [name, value] pairs.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/content/Json.h"

namespace packages {

using EventParams = std::vector<std::pair<std::string, engine::Json>>;

void RecordEvent(const char* service, const std::string& name, const EventParams& params);

}  // namespace packages
