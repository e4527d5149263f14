/*
 * Vets names and paths from content on their text alone, without touching the disk. Both checks
 * return the reason for a refusal, or an empty string to accept.
 */
#include "platform/engine/content/ContentNames.h"

namespace engine {

namespace {
bool IsDotStep(std::string_view step) { return step == "." || step == ".."; }
}  // namespace

std::string PlainNameProblem(std::string_view name) {
  if (name.empty()) return "a name cannot be empty";
  // The explicit length 3 keeps the NUL in the search set, where a plain literal would end before
  // it.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos || IsDotStep(name))
    return "a name is a plain name, without folders or \"..\"";
  return "";
}

std::string AssetPathProblem(std::string_view path) {
  if (path.empty()) return "an asset path cannot be empty";
  if (path.front() == '/' || path.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos)
    return "an asset path is relative to content/, with \"/\" between folders";
  // Walks the steps between slashes: "a//b" gives "a", then an empty step at index 2, which is
  // refused.
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (step.empty() || IsDotStep(step)) return "an asset path stays under content/ (no \"..\", \".\" or empty steps)";
    if (slash == std::string_view::npos) return "";
    start = slash + 1;
  }
}

}  // namespace engine
