/*
 * Passes each record to the listeners at once, in the order they were added, from one list shared
 * by the whole process.
 */
#include "platform/engine/trace/Trace.h"

#include <utility>
#include <vector>

namespace engine::Trace {

namespace {
struct Listeners {
  int nextId = 1;
  std::vector<std::pair<int, Listener>> entries;
};
Listeners& All() {
  static Listeners listeners;
  return listeners;
}
}  // namespace

void Emit(const std::string& kind, Json fields) {
  // Because of the copy, a listener removed during this call still gets the record.
  const auto entries = All().entries;  // a listener may remove itself
  for (const auto& [id, listener] : entries) listener(kind, fields);
}

int AddListener(Listener listener) {
  Listeners& listeners = All();
  listeners.entries.emplace_back(listeners.nextId, std::move(listener));
  return listeners.nextId++;
}

void RemoveListener(int id) {
  std::erase_if(All().entries, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine::Trace
