#pragma once
// The part of an image a fill amount shows (progress bars, countdown rings).
#include <vector>

#include "platform/engine/math/Math.h"
#include "platform/engine/ui/UiImage.h"

namespace render {

/// Triangles, three points each, in the image's unit square (0,0 bottom left, 1,1 top right;
/// the same numbers serve as texture coordinates) covering what `amount` of a fill shows.
/// Starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; corner the corner 0 bottom
/// left, 1 top left, 2 top right, 3 bottom right; half disc and ring the edge 0 bottom,
/// 1 left / right, 2 top, 3 right / left (half disc / ring). A start out of range is one error
/// line (once per value) and reads as 0.
std::vector<engine::Vec2> FillTriangles(engine::FillShape shape, int start, bool clockwise, float amount);

}  // namespace render
