#pragma once
// A UiRect as a content file writes it, for tests that lay out the UI of real content
// without loading a scene.
#include <nlohmann/json.hpp>

#include "platform/engine/ui/UiRect.h"

namespace contenttest {

/// Copies the fields a content UiRect component gives onto `rect`; absent ones stay.
inline void ReadUiRect(const nlohmann::json& component, engine::UiRect& rect) {
  auto vec = [&](const char* key, engine::Vec2& out) {
    if (component.contains(key)) out = {component[key][0].get<float>(), component[key][1].get<float>()};
  };
  vec("anchorMin", rect.anchorMin);
  vec("anchorMax", rect.anchorMax);
  vec("pivot", rect.pivot);
  vec("offset", rect.offset);
  vec("size", rect.size);
}

}  // namespace contenttest
