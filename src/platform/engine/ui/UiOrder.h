#pragma once
// The order the UI is drawn in, found from the UI itself: the scenes bottom to top, each in
// hierarchy order, without walking the thousands of objects that are no UI.
#include <vector>

namespace engine {

class SceneObject;
class World;

/// The outermost UI elements (a UiRect with none above it) that are active in a loaded
/// scene, in the order a depth-first walk of the scenes (as they stack, bottom first) meets
/// them; drawing each with its children draws every UI element in that walk's order.
std::vector<const SceneObject*> UiRootsInDrawOrder(const World& world);

}  // namespace engine
