#pragma once
// What the game did, as structured records: log lines, sounds, analytics events, ad
// requests, scene loads, opened addresses, quit. The headless runner writes them out as
// JSON lines and scripts assert on them; nothing listens in a plain windowed run.
#include <functional>
#include <string>

#include "platform/engine/content/Json.h"

namespace engine::Trace {

/// `kind` names the record ("log", "sound", "audio" (the global pause), "scene", "url", "quit",
/// "event", "ad", "input" (what the player fed in), "hold" (the game held under a full-screen
/// ad)); `fields`
/// is a JSON object with the details. Listeners see records in emission order.
void Emit(const std::string& kind, Json fields);

using Listener = std::function<void(const std::string& kind, const Json& fields)>;
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace engine::Trace
