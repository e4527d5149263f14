#pragma once
// The names content and scripts use to reach files: a scene or template is a plain name in its
// folder, an asset a relative path under content/. Anything else could read outside content/.
#include <string>
#include <string_view>

namespace engine {

/// Why `name` cannot name a scene or template ("" when it can): it must be non-empty, with no
/// folder separator and not "." or "..".
std::string PlainNameProblem(std::string_view name);

/// Why `path` cannot name an asset under content/ ("" when it can): relative, no "." or ".."
/// step, no empty step.
std::string AssetPathProblem(std::string_view path);

}  // namespace engine
