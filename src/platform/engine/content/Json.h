#pragma once
// The JSON library of the content files.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;
}
