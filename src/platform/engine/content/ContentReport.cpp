/*
 * Collects content problems in the order they are added, so one pass can report many instead of
 * stopping at the first.
 */
#include "platform/engine/content/ContentReport.h"

#include "platform/engine/trace/Log.h"

namespace engine {

std::string ContentProblem::ToString() const {
  // An empty pointer means the whole document.
  return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + reason;
}

void ContentReport::Add(std::string file, std::string pointer, std::string reason) {
  problems_.push_back({std::move(file), std::move(pointer), std::move(reason)});
}

void ContentReport::LogAll() const {
  for (const auto& problem : problems_) Log::Alert(problem.ToString());
}

}  // namespace engine
