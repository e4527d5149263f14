#pragma once
// What every simulated analytics service does with a call it receives: one durable row in
// the event log and one trace record {"service", "name", "params"} of kind "event".
// Parameters keep their order: they are a list of [name, value] pairs.
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/content/Json.h"

namespace packages {

using EventParams = std::vector<std::pair<std::string, engine::Json>>;

void RecordEvent(const char* service, const std::string& name, const EventParams& params);

}  // namespace packages
