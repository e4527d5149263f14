#pragma once
// What a map looks like on screen, as coloured triangles in pixels: a dark square, the
// street lines clipped to it, the dots, the goal (at the edge when it lies beyond) and the
// arrow of the one the map follows in its middle.
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/ui/UiMap.h"
#include "platform/engine/ui/UiRect.h"

namespace render {

struct ColoredTriangles {
  engine::Color color;
  std::vector<engine::Vec2> points;  // three a triangle
};

/// `pixels` is the map's rectangle on screen, `scale` the UI's pixels per unit (line widths).
std::vector<ColoredTriangles> MapShapes(const engine::MapPicture& map, const engine::Rect& pixels, float scale);

}  // namespace render
