/*
 * Finds the outermost UI elements from the registry of UiRects and sorts them into the order a
 * walk of the scenes would meet them. An element counts when it is active, has no UiRect above it
 * and belongs to a scene in the world's stack. Each one gets a path of indices, and comparing
 * those paths gives the draw order.
 */
#include "platform/engine/ui/UiOrder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/World.h"
#include "platform/engine/ui/UiRect.h"

namespace engine {

namespace {

// The search starts at the parent, so the object's own UiRect does not count, while one any number
// of levels up does.
bool HasUiAbove(const SceneObject& object) {
  for (const Transform* t = object.GetTransform().GetParent(); t; t = t->GetParent())
    if (t->GetSceneObject().Get<UiRect>()) return true;
  return false;
}

// Where a walk meets the object: the scene's place in the stack, the root's place in the
// scene, then the sibling index at each level down.
std::vector<std::size_t> WalkPlace(const SceneObject& object, std::size_t sceneIndex, const SceneRecord& scene) {
  // The path is collected from the object upwards and then reversed: sibling index 2 under root 3
  // of scene 1 is gathered as {2, 3, 1} and returned as {1, 3, 2}.
  std::vector<std::size_t> place;
  const Transform* t = &object.GetTransform();
  for (; t->GetParent(); t = t->GetParent()) place.push_back(static_cast<std::size_t>(t->GetSiblingIndex()));
  const auto root = std::find(scene.roots.begin(), scene.roots.end(), &t->GetSceneObject());
  place.push_back(static_cast<std::size_t>(root - scene.roots.begin()));
  place.push_back(sceneIndex);
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

std::vector<const SceneObject*> UiRootsInDrawOrder(const World& world) {
  const std::vector<const SceneRecord*> scenes = world.ScenesBottomToTop();
  std::vector<std::pair<std::vector<std::size_t>, const SceneObject*>> roots;
  for (const UiRect* rect : UiRect::All()) {
    const SceneObject& object = rect->GetSceneObject();
    if (!object.IsActiveInHierarchy() || HasUiAbove(object)) continue;
    const auto scene = std::find_if(scenes.begin(), scenes.end(),
                                    [&](const SceneRecord* s) { return s->id == object.GetScene(); });
    if (scene == scenes.end()) continue;  // staged: not on screen
    roots.emplace_back(WalkPlace(object, static_cast<std::size_t>(scene - scenes.begin()), **scene), &object);
  }
  // Vectors compare element by element, so the scene decides first, then the root: {0, 5} comes
  // before {1, 0}.
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const SceneObject*> ordered;
  ordered.reserve(roots.size());
  for (const auto& [place, object] : roots) ordered.push_back(object);
  return ordered;
}

}  // namespace engine
