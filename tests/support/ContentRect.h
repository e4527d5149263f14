#pragma once
// A RectTransform as a content file writes it, for tests that lay out the UI of real content
// without loading a scene.
#include <nlohmann/json.hpp>

#include "platform/engine/RectTransform.h"

namespace contenttest {

/// Copies the fields a content RectTransform component gives onto `rect`; absent ones stay.
inline void ReadRectTransform(const nlohmann::json& component, engine::RectTransform& rect) {
  auto vec = [&](const char* key, engine::Vec2& out) {
    if (component.contains(key)) out = {component[key][0].get<float>(), component[key][1].get<float>()};
  };
  vec("anchorMin", rect.anchorMin);
  vec("anchorMax", rect.anchorMax);
  vec("pivot", rect.pivot);
  vec("anchoredPosition", rect.anchoredPosition);
  vec("sizeDelta", rect.sizeDelta);
}

}  // namespace contenttest
